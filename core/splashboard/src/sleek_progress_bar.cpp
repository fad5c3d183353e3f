/*
 * Draws a 6 px high bar with a lavender track across its whole width. When the value is above
 * zero, a gradient fill is drawn from the left over the value's share of that width.
 */
#include "splashboard/sleek_progress_bar.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace splashboard {

SleekProgressBar::SleekProgressBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SleekProgressBar::setValue(int v)
{
    _val = std::clamp(v, 0, 100);
    update();
}

void SleekProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal w = width();
    const qreal h = height();
    // A radius of half the height makes both ends fully round.
    const qreal radius = h / 2;

    painter.setBrush(QColor(0xEC, 0xEA, 0xFF));
    painter.drawRoundedRect(QRectF(0, 0, w, h), radius, radius);

    if (_val > 0) {
        // For example, a width of 404 and a value of 25 give a fill 101 px wide; the gradient
        // spans only the fill, so its full colour range shows at every value.
        const qreal fill_w = w * _val / 100;
        QLinearGradient fill(0, 0, fill_w, 0);
        fill.setColorAt(0, QColor(0x9B, 0x97, 0xD0));
        fill.setColorAt(1, QColor(0x77, 0x73, 0xB5));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(0, 0, fill_w, h), radius, radius);
    }
}

} // namespace splashboard
