#pragma once
// The pop-up list of a ModernDropdown: an optional search field over a filtered list of its items.

#include <QFrame>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace commonwidgets {

class ModernDropdown;

class DropdownPopup : public QFrame {
    Q_OBJECT

public:
    explicit DropdownPopup(ModernDropdown *dropdown, const QString &search_placeholder);

    // Shows the pop-up below the chooser (above it when the screen has no room below).
    void open();

signals:
    void picked(int row); // a row of the chooser's model
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void pick(const QModelIndex &filtered);
    void move_current(int step);

    ModernDropdown *dropdown_;
    QLineEdit *search_ = nullptr;
    QListView *list_;
    QSortFilterProxyModel *filter_;
};

} // namespace commonwidgets
