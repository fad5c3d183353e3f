#pragma once
// A drop-down chooser with a pop-up list of its own, optionally with a search field that filters
// the items as the user types. It is a QComboBox, so items, data and signals work as usual.
//
// Style hooks: the pop-up frame is "dropdownPopup", its search field "dropdownSearch" and its list
// "dropdownList"; the chooser carries the property "open" while its pop-up is shown.

#include "commonwidgets/commonwidgets_export.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>

namespace commonwidgets {

class DropdownPopup;

// Colours that override the style sheet: the arrow, and the pop-up's background and border.
struct DropdownPalette {
    QColor arrow;
    QColor popup_bg;
    QColor popup_border; // may be translucent
};

class COMMONWIDGETS_EXPORT ModernDropdown : public QComboBox {
    Q_OBJECT

public:
    explicit ModernDropdown(bool searchable = false, const QString &search_placeholder = {},
                            const DropdownPalette &palette = {}, QWidget *parent = nullptr);
    ~ModernDropdown() override;

    bool isSearchable() const { return searchable_; }
    const DropdownPalette &dropdownPalette() const { return palette_; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool searchable_;
    QString search_placeholder_;
    DropdownPalette palette_;
    QPointer<DropdownPopup> popup_;
};

} // namespace commonwidgets
