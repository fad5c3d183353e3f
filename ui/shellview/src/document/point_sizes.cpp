/*
 * Size helpers for the body editor: writing a size as text, the point size each part of a
 * selection shows, and the size a pasted fragment takes from its source format, plus the target
 * for a matched link text.
 */
#include "document/point_sizes.h"

#include "common/constants.h"
#include "common/decimal_text.h"

#include <glyphrun/runs.h>

#include <QFontDatabase>
#include <QTextBlock>

#include <cmath>

namespace shellview {

QString href_for_match(const QString &matched_text)
{
    const QString lower = matched_text.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return matched_text;
    return QStringLiteral("https://") + matched_text;
}

QString fmt_size(double size)
{
    if (!std::isfinite(size))
        return {};
    QString text = detail::fixed_decimals(size, 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    // A negative value that rounds to zero would read -0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double fragment_point_size(const QTextCharFormat &fmt, const QTextDocument *doc)
{
    if (fmt.isImageFormat()) {
        const double emoji_size = fmt.doubleProperty(EMOJI_SIZE_PROP);
        if (emoji_size != 0)
            return emoji_size;
    }
    if (fmt.fontPointSize() > 0)
        return fmt.fontPointSize();
    const QFont font = doc->defaultFont();
    // Pixels convert at 0.75 points each, so a 16 px default font gives 12 pt.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

QList<SizeSlice> selection_point_sizes(const QTextCursor &cursor)
{
    QList<SizeSlice> slices;
    const QTextDocument *doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int s = std::max(start, fragment.position());
            const int e = std::min(end, fragment.position() + fragment.length());
            if (s < e)
                slices.append({s, e, fragment_point_size(fragment.charFormat(), doc)});
        }
    }
    return slices;
}

std::optional<double> pasted_point_size(const QTextCharFormat &src_fmt, double default_size)
{
    double size = 0;
    if (src_fmt.hasProperty(QTextFormat::FontPointSize)) {
        size = src_fmt.fontPointSize();
    } else if (src_fmt.hasProperty(QTextFormat::FontPixelSize)) {
        size = src_fmt.intProperty(QTextFormat::FontPixelSize) * 0.75;
    } else {
        const int adjustment = src_fmt.intProperty(QTextFormat::FontSizeAdjustment);
        if (adjustment == 0) {
            const QStringList families = src_fmt.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? src_fmt.font().family() : families.first();
            // A fixed-pitch family with no size gets five sixths of DEFAULT_BODY_SIZE.
            if (QFontDatabase::isFixedPitch(family))
                return DEFAULT_BODY_SIZE * 10.0 / 12.0;
            return std::nullopt;
        }
        // A known adjustment scales DEFAULT_BODY_SIZE by its heading factor; any other uses the
        // source font's size relative to default_size.
        const auto factor = detail::HEADING_SCALE.constFind(adjustment);
        size = DEFAULT_BODY_SIZE
            * (factor != detail::HEADING_SCALE.cend() ? *factor : src_fmt.font().pointSizeF() / default_size);
    }
    // Rounded to the nearest half point: 10.3 gives floor(21.1)/2 = 10.5, and 10.2 gives
    // floor(20.9)/2 = 10.
    const double pt = std::floor(size * 2 + 0.5) / 2;
    if (glyphrun::is_usable_point_size(pt))
        return pt;
    return std::nullopt;
}

} // namespace shellview
