#include "commonwidgets/modern_dropdown.h"

#include "commonwidgets/style_hooks.h"
#include "dropdown_popup.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace commonwidgets {

ModernDropdown::ModernDropdown(bool searchable, const QString &search_placeholder, const DropdownPalette &palette,
                               QWidget *parent)
    : QComboBox(parent), searchable_(searchable), search_placeholder_(search_placeholder), palette_(palette)
{
    setProperty("open", false);
    setMaxVisibleItems(10);
}

ModernDropdown::~ModernDropdown() = default;

void ModernDropdown::showPopup()
{
    if (popup_)
        return;
    popup_ = new DropdownPopup(this, search_placeholder_);
    // As with QComboBox's own list: currentIndexChanged when the item changes, activated always.
    connect(popup_, &DropdownPopup::picked, this, [this](int row) {
        setCurrentIndex(row);
        emit activated(row);
    });
    connect(popup_, &DropdownPopup::closed, this, [this] { set_style_hook(this, "open", false); });
    set_style_hook(this, "open", true);
    popup_->open();
}

void ModernDropdown::hidePopup()
{
    if (popup_)
        popup_->hide();
}

void ModernDropdown::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With nothing chosen the placeholder stands in its own colour, as in a plain QComboBox.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.currentText = placeholderText();
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    }
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // The style draws the frame and the text; the arrow is a chevron of our own in the arrow colour.
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    const QColor colour = palette_.arrow.isValid() ? palette_.arrow : palette().color(QPalette::Text);
    const QPointF centre = QRectF(arrow).center();
    const qreal half = 4.0;
    QPainterPath chevron;
    const qreal flip = property("open").toBool() ? -1.0 : 1.0;
    chevron.moveTo(centre.x() - half, centre.y() - flip * half / 2);
    chevron.lineTo(centre.x(), centre.y() + flip * half / 2);
    chevron.lineTo(centre.x() + half, centre.y() - flip * half / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
}

} // namespace commonwidgets
