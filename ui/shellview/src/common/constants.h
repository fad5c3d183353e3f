#pragma once
// Module-wide constants of the editor: custom text-format properties of the body document, body
// defaults, spacing units, heading sizes, paste-normaliser tables and emoji tables.

#include <QHash>
#include <QSet>
#include <QString>
#include <QTextBlockFormat>
#include <QTextFormat>

namespace shellview {

// Custom properties of the editor document; they never leave it (the stored body is derived).
// A family the user chose or a paste kept (character format, value true).
inline constexpr int EXPLICIT_FONT_PROP = QTextFormat::UserProperty + 1;
// An explicit point size (character format, value true).
inline constexpr int EXPLICIT_SIZE_PROP = QTextFormat::UserProperty + 2;
// The emoji text an inline picture stands for (image format, one or more code points).
inline constexpr int EMOJI_CHAR_PROP = QTextFormat::UserProperty + 3;
// The point size an inline emoji picture was rendered for (image format, a double).
inline constexpr int EMOJI_SIZE_PROP = QTextFormat::UserProperty + 4;
// The block's ParaSpec as JSON text with sorted keys (block format).
inline constexpr int PARA_SPACING_PROP = QTextFormat::UserProperty + 5;

// Body defaults: the editor's family and point size, also of copied HTML and the toolbar.
inline const QString DEFAULT_BODY_FONT = QStringLiteral("Segoe UI");
inline constexpr int DEFAULT_BODY_SIZE = 12;

// The editor's own spacing of lines without a ParaSpec, in pixels.
inline constexpr int PARAGRAPH_SPACING_PX = 0;
inline constexpr int LIST_ITEM_SPACING_PX = 3;
// Margins and line heights in the document are pixels; a point is 4/3 of a pixel.
inline constexpr double PT_TO_PX = 4.0 / 3.0;

namespace detail {

// A separator is a block whose format carries Qt's trailing horizontal ruler width.
inline constexpr int HR_PROP = QTextFormat::BlockTrailingHorizontalRulerWidth;

// Line-height types as QTextBlockFormat takes them.
inline constexpr int LINE_SINGLE = QTextBlockFormat::SingleHeight;
inline constexpr int LINE_PROPORTIONAL = QTextBlockFormat::ProportionalHeight;
inline constexpr int LINE_FIXED = QTextBlockFormat::FixedHeight;
inline constexpr int LINE_MINIMUM = QTextBlockFormat::MinimumHeight;

// Font size adjustment of a pasted heading to its factor of DEFAULT_BODY_SIZE (20, 16, 14 pt).
extern const QHash<int, double> HEADING_SCALE;

// Generic CSS families (lower case) that a paste does not keep as a family.
extern const QSet<QString> GENERIC_CSS_FONT_FAMILIES;
// The pixel number that stands for Word's automatic space before or after a paragraph.
inline constexpr int AUTO_SPACING_PX = 1000000;
// Points per CSS length unit; the empty unit (a bare number) counts as pixels.
extern const QHash<QString, double> PT_PER_UNIT;
// CSS properties of a table cell's style carried over to the cell's text.
extern const QStringList CELL_TEXT_PROPS;
// An HTML attribute with a double-quoted (1), single-quoted (2) or bare (3) value; "{}" is the
// attribute name, put in unescaped; searched case-insensitively.
extern const QString ATTR_RE_TMPL;

// Emoji pictures are painted at 4 times their size and scaled down smoothly.
inline constexpr int EMOJI_RENDER_SCALE = 4;
// Share of an inline emoji picture's box that the glyph fills.
inline constexpr double EMOJI_INLINE_FILL_RATIO = 0.88;
// Smallest glyph size in pixels of an inline emoji picture.
inline constexpr int EMOJI_INLINE_GLYPH_FLOOR = 6;
// Pixel memory, in KiB, of the inline emoji pictures kept drawn for reuse: a body's pictures at
// every size it shows, many times over; the least recently used give way first.
inline constexpr qsizetype EMOJI_PICTURE_CACHE_KB = 32 * 1024;
// Icon of each emoji category by group name; other groups take their first emoji.
extern const QHash<QString, QString> EMOJI_CAT_ICONS;
// Offered by the picker but never turned into pictures when plain text is scanned.
extern const QSet<QString> EMOJI_AUTOCONVERT_EXCLUDE;

} // namespace detail
} // namespace shellview
