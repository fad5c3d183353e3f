/*
 * Builds the editor module's shared regular expressions once, at start-up, each through one helper
 * that adds Unicode property matching to whatever case option it is given.
 */
#include "common/patterns.h"

namespace shellview::detail {
namespace {

using Opt = QRegularExpression::PatternOption;

QRegularExpression compiled(const QString &pattern, QRegularExpression::PatternOptions extra = {})
{
    return QRegularExpression(pattern, extra | Opt::UseUnicodePropertiesOption);
}

constexpr auto NoCase = Opt::CaseInsensitiveOption;

} // namespace

const QRegularExpression URL_RE =
    compiled(QStringLiteral(R"x(https?://[^\s]+|www\.[a-zA-Z0-9-]+(?:\.[a-zA-Z0-9-]+)+(?:[/?#][^\s]*)?)x"), NoCase);
const QRegularExpression WORD_HTML_RE =
    compiled(QStringLiteral(R"x(urn:schemas-microsoft-com:office:word|content=["']?Word\.Document)x"), NoCase);

// The lookbehind rejects a match right after a letter or "-", so "mso-font-size" is skipped; only
// sizes in pt are captured.
const QRegularExpression INLINE_FONT_SIZE_RE =
    compiled(QStringLiteral(R"x((?<![a-zA-Z-])font-size\s*:\s*([\d.]+pt))x"), NoCase);

// The unit is optional but the match must reach the end: "12" and "1.5cm" match, "12em" does not.
const QRegularExpression CSS_LENGTH_RE = compiled(QStringLiteral(R"x((-?[\d.]+)\s*(pt|px|cm|mm|in|pc)?$)x"), NoCase);
const QRegularExpression STYLE_ATTR_RE = compiled(QStringLiteral(R"x(\bstyle\s*=\s*(?:"([^"]*)"|'([^']*)'))x"), NoCase);

const QRegularExpression BORDER_BOTTOM_RE =
    compiled(QStringLiteral(R"x(border-bottom:\s*(?:solid|double|dotted|dashed|thick))x"), NoCase);

// A line holding only a bullet, then spaces or tabs, and nothing else.
const QRegularExpression ORPHAN_BULLET_LINE_RE = compiled(QStringLiteral("^[\u2022\u25E6\u25AA\u2023][ \\t]*$"));
const QRegularExpression ORPHAN_NUM_LINE_RE = compiled(QStringLiteral(R"x(^(\d+)[.)][ \t]*$)x"));

} // namespace shellview::detail
