/*
 * Paints the header badge: a disc filling the widget's whole square, with the initials centred in
 * white on top. The constructor keeps at most two code points and upper-cases them.
 */
#include "avatar_widget.h"

#include "initials.h"

#include <QPainter>

namespace profile::detail {

AvatarWidget::AvatarWidget(const QString &initials, int size, QWidget *parent)
    : QWidget(parent), initials_(first_code_points(initials, 2).toUpper())
{
    // The disc is drawn over the full rect, so a fixed square size is what keeps it round.
    setFixedSize(size, size);
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x77, 0x73, 0xB5));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(0, 0, width(), height()));

    // The same 12-point text whatever the badge's size.
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(12);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    painter.drawText(rect(), Qt::AlignCenter, initials_);
}

} // namespace profile::detail
