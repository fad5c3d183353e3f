#include "emoji/emoji_images.h"

#include "common/constants.h"
#include "common/decimal_text.h"
#include "common/text_units.h"
#include "document/point_sizes.h"
#include "emoji/emoji_finder.h"
#include "emoji/emoji_glyphs.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace shellview {
namespace {

constexpr int MAX_CANVAS_PX = 2048;

// Halves go to the even neighbour: 11 / 0.88 is exactly 12.5 and gives 12.
int round_even(double value)
{
    return int(std::nearbyint(value));
}

// The device pixel ratio correctly rounded to two decimals, in hundredths: ratios that agree
// to two decimals share a cache entry.
qint64 dpr_key(double dpr)
{
    return detail::fixed_decimals(dpr, 2).remove(u'.').toLongLong();
}

// The emoji font, without font merging when it has every code point of the emoji (a variation
// selector needs no glyph of its own): merging may take a keycap's enclosing mark or a joiner
// from a text font, and the sequence then shows as pieces instead of the font's one glyph.
QFont emoji_font(const QString &emoji, int pixel_size)
{
    QFont font(QStringLiteral("Segoe UI Emoji"));
    font.setPixelSize(pixel_size);
    QFont alone = font;
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(alone);
    const QList<uint> code_points = emoji.toUcs4();
    const bool covered = std::all_of(code_points.cbegin(), code_points.cend(), [&metrics](uint code_point) {
        return (code_point >= 0xFE00 && code_point <= 0xFE0F) || metrics.inFontUcs4(code_point);
    });
    return covered ? alone : font;
}

struct PictureKey {
    QString emoji;
    int box;
    int glyph_px;
    qint64 dpr;
    friend bool operator==(const PictureKey &, const PictureKey &) = default;
};

size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.emoji, key.box, key.glyph_px, key.dpr);
}

// The picker's icons: the catalogue at its two icon sizes, kept until the program ends. GUI
// thread only.
QHash<PictureKey, QIcon> &icon_cache()
{
    static QHash<PictureKey, QIcon> cache;
    return cache;
}

// The inline pictures, within a bound: each step of the size buttons over a picture draws it at
// a new size, one of several megabytes at the largest sizes, and keeping every one of them for
// the program's life let its memory grow for as long as the user kept stepping. GUI thread only.
QCache<PictureKey, QPixmap> &inline_pixmap_cache()
{
    static QCache<PictureKey, QPixmap> cache(detail::EMOJI_PICTURE_CACHE_KB);
    return cache;
}

qsizetype pixel_kb(const QPixmap &picture)
{
    return std::max<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4 / 1024);
}

} // namespace

QString picture_emoji(const QTextCharFormat &fmt)
{
    return fmt.isImageFormat() ? fmt.stringProperty(EMOJI_CHAR_PROP) : QString();
}

EmojiGeometry emoji_geometry(double point_size)
{
    const int glyph_px = std::max(round_even(point_size * PT_TO_PX), detail::EMOJI_INLINE_GLYPH_FLOOR);
    return {glyph_px, round_even(glyph_px / detail::EMOJI_INLINE_FILL_RATIO)};
}

QPixmap draw_emoji_pixmap(const QString &emoji, int box, int glyph_px, double dpr)
{
    // The emoji font draws cleanly only at its bitmap strike sizes: paint large, scale down.
    // Large pictures need no oversampling; the canvas stays within MAX_CANVAS_PX so that a
    // body with huge sizes cannot claim hundreds of megabytes per picture.
    const int scale = std::clamp(MAX_CANVAS_PX / std::max(box, 1), 1, detail::EMOJI_RENDER_SCALE);
    const int big = box * scale;
    QPixmap canvas(big, big);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        detail::draw_centred_text(painter, QRectF(0, 0, big, big), emoji_font(emoji, glyph_px * scale), emoji);
    }
    const int final_px = round_even(box * dpr);
    QPixmap picture = canvas.scaled(final_px, final_px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(dpr);
    return picture;
}

QIcon render_emoji_icon(const QString &emoji, int box, int glyph_px, double dpr)
{
    const PictureKey key{emoji, box, glyph_px, dpr_key(dpr)};
    auto found = icon_cache().constFind(key);
    if (found == icon_cache().cend())
        found = icon_cache().insert(key, QIcon(draw_emoji_pixmap(emoji, box, glyph_px, dpr)));
    return *found;
}

QPixmap emoji_inline_pixmap(const QString &emoji, double point_size, double dpr)
{
    const EmojiGeometry geometry = emoji_geometry(point_size);
    const PictureKey key{emoji, geometry.box, geometry.glyph_px, dpr_key(dpr)};
    if (const QPixmap *kept = inline_pixmap_cache().object(key))
        return *kept;
    QPixmap picture = draw_emoji_pixmap(emoji, geometry.box, geometry.glyph_px, dpr);
    // A picture larger than the whole bound is not kept; the cache deletes its copy.
    inline_pixmap_cache().insert(key, new QPixmap(picture), pixel_kb(picture));
    return picture;
}

QTextCharFormat text_format(const QTextCharFormat &fmt)
{
    QTextCharFormat copy = fmt;
    for (const int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                               int(QTextFormat::ImageHeight), EMOJI_CHAR_PROP, EMOJI_SIZE_PROP})
        copy.clearProperty(property);
    return copy;
}

double picture_ratio(const QWidget *widget)
{
    const double ratio = widget->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

QTextImageFormat emoji_picture_format(QTextDocument *doc, const QTextCharFormat &text_fmt, const QString &emoji,
                                      double point_size, double dpr)
{
    const QPixmap pm = emoji_inline_pixmap(emoji, point_size, dpr);
    const int box = round_even(pm.width() / pm.devicePixelRatio());
    QStringList code_points;
    for (const char32_t cp : emoji.toUcs4())
        code_points << QString::number(uint(cp), 16);
    const QUrl url(QStringLiteral("emojiimg://") + code_points.join(u'-') + u'-' + QString::number(box));
    doc->addResource(QTextDocument::ImageResource, url, pm);

    QTextCharFormat plain_fmt = text_format(text_fmt);
    plain_fmt.setFontUnderline(false);
    plain_fmt.setAnchor(false);
    plain_fmt.clearProperty(QTextFormat::AnchorHref);
    QTextImageFormat fmt;
    fmt.merge(plain_fmt);
    fmt.setName(url.toString());
    fmt.setWidth(box);
    fmt.setHeight(box);
    fmt.setProperty(EMOJI_CHAR_PROP, emoji);
    fmt.setProperty(EMOJI_SIZE_PROP, double(point_size));
    return fmt;
}

void insert_emoji_image(QTextCursor &cursor, const QString &emoji, double point_size, double dpr)
{
    cursor.insertImage(emoji_picture_format(cursor.document(), cursor.charFormat(), emoji, point_size, dpr));
}

void replace_emojis_with_images(QTextEdit *text_edit)
{
    replace_emojis_with_images(text_edit, 0, text_edit->document()->characterCount() - 1);
}

void replace_emojis_with_images(QTextEdit *text_edit, int from, int to)
{
    const EmojiFinder &finder = picture_emoji_finder();
    if (finder.empty() || from >= to)
        return;
    QTextDocument *doc = text_edit->document();
    QTextCursor range(doc);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    // One unit per document position; pictures already there are U+FFFC and never match. A
    // lone surrogate reads as U+FFFD, so that it cannot hide the emoji around it.
    const QString text = detail::valid_utf16(range.selectedText());
    const QList<EmojiMatch> matches = finder.find_all(text);
    if (matches.isEmpty())
        return;
    const double dpr = picture_ratio(text_edit);
    // Last to first, so the positions of earlier matches stay valid.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        QTextCursor cursor(doc);
        cursor.setPosition(from + int(match->start));
        cursor.setPosition(from + int(match->start + match->length), QTextCursor::KeepAnchor);
        const double point_size = fragment_point_size(cursor.charFormat(), doc);
        insert_emoji_image(cursor, text.mid(match->start, match->length), point_size, dpr);
    }
}

void resize_emoji_images_in_selection(const QTextCursor &cursor, double point_size, double dpr)
{
    if (!cursor.hasSelection())
        return;
    QTextDocument *doc = cursor.document();
    const int sel_start = cursor.selectionStart();
    const int sel_end = cursor.selectionEnd();
    QList<std::pair<int, QString>> hits;
    for (QTextBlock block = doc->findBlock(sel_start); block.isValid() && block.position() < sel_end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString emoji = fragment.isValid() ? picture_emoji(fragment.charFormat()) : QString();
            if (emoji.isEmpty())
                continue;
            // Identical neighbouring pictures share one fragment: every position is a picture.
            const int from = std::max(fragment.position(), sel_start);
            const int to = std::min(fragment.position() + fragment.length(), sel_end);
            for (int position = from; position < to; ++position)
                hits.append({position, emoji});
        }
    }
    // Each picture only changes its format: put in anew, it would push the cursors standing
    // right before it, a selection that starts with it included, past it.
    for (const auto &[position, emoji] : hits) {
        QTextCursor picture(doc);
        picture.setPosition(position);
        picture.setPosition(position + 1, QTextCursor::KeepAnchor);
        picture.setCharFormat(emoji_picture_format(doc, picture.charFormat(), emoji, point_size, dpr));
    }
}

} // namespace shellview
