#pragma once
// The decorative band of dots painted behind the bottom of the conversation: it fades in toward
// the bottom, ripples along the width and rises from left to right.

#include "musedeck/musedeck_export.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>

class QPainter;

namespace musedeck {

struct WaveDot {
    QPointF centre;
    int alpha;
};

// The dots for a conversation area, in the coordinates area is given in; none when it has no height.
MUSEDECK_EXPORT QList<WaveDot> wave_dots(const QRect &area);

// Paints the dots in base with their alpha, radius 1.2 px, antialiased and without a pen.
void paint_dotted_wave(QPainter &painter, const QRect &area, const QColor &base);

} // namespace musedeck
