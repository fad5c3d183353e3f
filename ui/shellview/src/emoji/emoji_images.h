#pragma once
// Inline emoji pictures of the body editor: an emoji is shown as an image the program renders
// itself, sized one to one to the surrounding text, rather than as a glyph run of the emoji
// font (blocky bitmap strikes, tall glyphs clipped by the line).
//
// A picture is one U+FFFC whose QTextImageFormat is named "emojiimg://<code points in hex,
// joined by '-'>-<box>", is box x box logical pixels, carries EMOJI_CHAR_PROP and
// EMOJI_SIZE_PROP, and whose pixmap is an image resource of the document under that name.

#include "shellview/shellview_export.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>

namespace shellview {

// Glyph size and picture side, in logical pixels, of an inline emoji at a point size.
struct EmojiGeometry {
    int glyph_px = 0;
    int box = 0;
    friend bool operator==(const EmojiGeometry &, const EmojiGeometry &) = default;
};

SHELLVIEW_TEST_EXPORT EmojiGeometry emoji_geometry(double point_size);

// A new box x box picture (logical pixels) at the device pixel ratio, the glyph glyph_px high.
SHELLVIEW_TEST_EXPORT QPixmap draw_emoji_pixmap(const QString &emoji, int box, int glyph_px, double dpr);
// The cached icon of an emoji (picker buttons, the toolbar's emoji button, the pre-warmer).
SHELLVIEW_TEST_EXPORT QIcon render_emoji_icon(const QString &emoji, int box, int glyph_px, double dpr);
// The cached picture of an emoji at a point size.
SHELLVIEW_TEST_EXPORT QPixmap emoji_inline_pixmap(const QString &emoji, double point_size, double dpr);

// The emoji a picture's format stands for; empty for text and for other images.
SHELLVIEW_TEST_EXPORT QString picture_emoji(const QTextCharFormat &fmt);
// A copy of fmt without the picture properties.
SHELLVIEW_TEST_EXPORT QTextCharFormat text_format(const QTextCharFormat &fmt);
// The device pixel ratio that pictures in a widget are drawn at (1 where it reports none).
double picture_ratio(const QWidget *widget);
// The format of a picture of emoji among text of text_fmt, never underlined or linked; its
// pixmap becomes an image resource of doc.
QTextImageFormat emoji_picture_format(QTextDocument *doc, const QTextCharFormat &text_fmt, const QString &emoji,
                                      double point_size, double dpr);
// Inserts one picture at the cursor in place of its selection, with the text format of the
// character before the cursor but never underlined or linked.
SHELLVIEW_TEST_EXPORT void insert_emoji_image(QTextCursor &cursor, const QString &emoji, double point_size, double dpr);
// Turns every known emoji in the editor's text into a picture at the size of that text; an emoji
// sequence (skin tone, joined emoji, flag, keycap) becomes one picture.
SHELLVIEW_TEST_EXPORT void replace_emojis_with_images(QTextEdit *text_edit);
// The same for the document positions from to to (a paste's inserted text).
SHELLVIEW_TEST_EXPORT void replace_emojis_with_images(QTextEdit *text_edit, int from, int to);
// Re-renders every picture inside the cursor's selection at a new point size.
SHELLVIEW_TEST_EXPORT void resize_emoji_images_in_selection(const QTextCursor &cursor, double point_size, double dpr);

} // namespace shellview
