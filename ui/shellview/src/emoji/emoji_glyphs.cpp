/*
 * Lays the text out as one line, centres that line in the area, and draws it glyph by glyph. A
 * glyph whose alpha map is premultiplied ARGB is a colour glyph and is drawn as an image at the
 * pixel the painter would use. Any other glyph goes through a one-glyph QGlyphRun, so the painter
 * draws it itself.
 */
#include "emoji/emoji_glyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

namespace shellview::detail {

void draw_centred_text(QPainter &painter, const QRectF &area, const QFont &font, const QString &text)
{
    QTextLayout layout(text, font, painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // When no line could be created, nothing is drawn.
    if (!line.isValid())
        return;
    const QPointF origin(area.left() + (area.width() - line.naturalTextWidth()) / 2,
                         area.top() + (area.height() - line.height()) / 2);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QImage bitmap = raw.alphaMapForGlyph(glyphs[i]);
            if (bitmap.isNull())
                continue; // nothing to see: a joiner, a variation selector, a space
            // Any other format is a glyph without colour, left to the painter's own path.
            if (bitmap.format() != QImage::Format_ARGB32_Premultiplied) {
                QGlyphRun one;
                one.setRawFont(raw);
                one.setGlyphIndexes({glyphs[i]});
                one.setPositions({positions[i]});
                painter.drawGlyphRun(origin, one);
                continue;
            }
            // Where the painter puts a cached colour glyph: whole pixels, the baseline rounded.
            const QPointF pen = origin + positions[i];
            const QRectF bounds = raw.boundingRect(glyphs[i]);
            // Example: pen (10.6, 20.5) with bounds left -1.2 and top -15.3 draws at (10 - 2, 21 -
            // 16), which is (8, 5).
            painter.drawImage(QPointF(qFloor(pen.x()) + qFloor(bounds.left()), qRound(pen.y()) + qFloor(bounds.top())),
                              bitmap);
        }
    }
}

} // namespace shellview::detail
