/*
 * Places the dots of a decorative wave band inside a rectangle and caches their painting in a
 * pixmap. wave_dots computes each dot's centre and alpha, paint_dotted_wave draws such a list, and
 * DottedWavePicture::paint redraws its pixmap only when its inputs change, otherwise only copying
 * it onto the widget.
 */
#include "window/dotted_wave.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace musedeck {

QList<WaveDot> wave_dots(const QRect &area)
{
    QList<WaveDot> dots;
    if (area.height() <= 0)
        return dots;
    // The band takes 13% of the height and ends 26 px above the bottom edge: for a height of 400,
    // zone_h is 52, giving 11 rows 5 px apart.
    const int zone_h = int(area.height() * 0.13);
    const int bottom = area.bottom() - 26;
    const int top = bottom - zone_h;
    const double width = std::max(area.width(), 1);
    for (int gy = top; gy <= bottom; gy += 5) {
        // depth runs from 0 at the band's top toward 1 at its bottom; max keeps a band of zero
        // height (height under 8) from dividing by zero.
        const double depth = double(gy - top) / std::max(zone_h, 1);
        for (int gx = area.left() + 3; gx < area.right(); gx += 5) {
            const double xfrac = (gx - area.left()) / width;
            const double swell = std::sin(gx / 38.0 + depth * 1.8);
            const double wave = swell * 8.0 + std::sin(gx / 13.0 + depth * 4.0) * 2.5;
            const double tilt = 34.0 * xfrac;
            // The swell factor scales alpha between 0.44 and 1 of 20..105: a crest at depth 1
            // gives 105, a trough at depth 0 gives 8.
            const int alpha = int((20 + 85 * depth) * (0.72 + 0.28 * swell));
            dots.append({QPointF(gx, gy + wave - tilt), alpha});
        }
    }
    return dots;
}

namespace {

// Paints the dots in base with their alpha, radius 1.2 px, antialiased and without a pen.
void paint_dotted_wave(QPainter &painter, const QRect &area, const QColor &base)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const WaveDot &dot : wave_dots(area)) {
        QColor colour = base;
        colour.setAlpha(dot.alpha);
        painter.setBrush(colour);
        painter.drawEllipse(dot.centre, 1.2, 1.2);
    }
}

} // namespace

void DottedWavePicture::paint(QPainter &painter, const QSize &canvas_size, const QRect &area, const QColor &base)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Comparing device-independent size and ratio separately redraws when the window moves to a
    // screen of another scale, even at the same logical size.
    if (picture_.deviceIndependentSize() != QSizeF(canvas_size) || picture_.devicePixelRatio() != ratio
        || area_ != area || base_ != base) {
        // At ratio 2, a 300×200 canvas gets a 600×400 pixmap that still covers 300×200, so dots
        // stay sharp.
        picture_ = QPixmap(canvas_size * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter picture_painter(&picture_);
        paint_dotted_wave(picture_painter, area, base);
        area_ = area;
        base_ = base;
    }
    painter.drawPixmap(0, 0, picture_);
}

} // namespace musedeck
