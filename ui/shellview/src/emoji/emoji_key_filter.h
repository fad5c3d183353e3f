#pragma once
// Keyboard navigation of the emoji picker: the arrow keys move the focus along the category row
// and around the grid of the page shown, Up from the grid's top row goes to the first category,
// Page Up, Page Down, Home and End move through the grid a page at a time or to its ends, and
// Enter or Return clicks the focused button. Every other key goes on as usual; an emoji button
// that Tab reaches is scrolled into view.

#include "shellview/shellview_export.h"

#include <QList>
#include <QObject>

class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace shellview {

class SHELLVIEW_TEST_EXPORT EmojiKeyFilter : public QObject {
    Q_OBJECT

public:
    // category_buttons in display order; stack holds the picker's pages, each shown page a
    // scroll area whose content lists its emoji buttons in reading order, cols to a row. The
    // picker (parent) owns the filter.
    EmojiKeyFilter(QObject *parent, const QList<QPushButton *> &category_buttons, QStackedWidget *stack, int cols);

    // The emoji buttons ("emojiBtn") of the page shown, in layout order, disabled ones included
    // and hidden ones left out.
    QList<QPushButton *> emoji_buttons() const;
    // Watches every emoji button of a grid page.
    void install_on_page(QScrollArea *page);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Focuses an emoji button and scrolls the page just far enough to show it whole.
    void focus(QPushButton *button);
    void bring_into_view(QPushButton *button);
    int page_rows(const QList<QPushButton *> &buttons) const;
    bool category_key(int index, int key);
    bool grid_key(QPushButton *button, int key);

    const QList<QPushButton *> category_buttons_;
    QStackedWidget *const stack_;
    const int cols_;
};

} // namespace shellview
