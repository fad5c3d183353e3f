#pragma once
// The decorative band of dots painted behind the bottom of the conversation: it fades in toward
// the bottom, ripples along the width and rises from left to right.

#include "musedeck/musedeck_export.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRect>

class QPainter;

namespace musedeck {

struct WaveDot {
    QPointF centre;
    int alpha;
};

// The dots for a conversation area, in the coordinates area is given in; none when it has no height.
MUSEDECK_TEST_EXPORT QList<WaveDot> wave_dots(const QRect &area);

// The dots kept as a picture of the widget they are painted on: the window behind the
// conversation is painted again on every change of it (an answer streaming in), and drawing
// thousands of antialiased dots each time would hold up the window.
class DottedWavePicture {
public:
    // Paints the dots for area (in the coordinates of painter's widget of canvas_size).
    void paint(QPainter &painter, const QSize &canvas_size, const QRect &area, const QColor &base);

private:
    QPixmap picture_;
    QRect area_;
    QColor base_;
};

} // namespace musedeck
