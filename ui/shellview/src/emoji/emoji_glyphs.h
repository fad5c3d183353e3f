#pragma once
// Draws an emoji centred in a rectangle as QPainter::drawText does, except that colour glyphs go
// onto the canvas as images: the painter would keep every colour glyph it ever drew in a glyph
// cache that grows by copying itself, to hundreds of megabytes over the emoji catalogue.

#include "shellview/shellview_export.h"

class QFont;
class QPainter;
class QRectF;
class QString;

namespace shellview::detail {

// The same pixels as painter.drawText(area, Qt::AlignCenter, text) in font, on one line, for a
// painter without a transform; glyphs without colour (a fallback font's) are drawn by the painter.
SHELLVIEW_TEST_EXPORT void draw_centred_text(QPainter &painter, const QRectF &area, const QFont &font,
                                             const QString &text);

} // namespace shellview::detail
