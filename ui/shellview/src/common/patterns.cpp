#include "common/patterns.h"

namespace shellview::detail {
namespace {

using Opt = QRegularExpression::PatternOption;

QRegularExpression compiled(const QString &pattern, QRegularExpression::PatternOptions extra = {})
{
    return QRegularExpression(pattern, extra | Opt::UseUnicodePropertiesOption);
}

constexpr auto NoCase = Opt::CaseInsensitiveOption;
constexpr auto DotAll = Opt::DotMatchesEverythingOption;

} // namespace

const QRegularExpression URL_RE = compiled(
    QStringLiteral(R"x(https?://[^\s]+|www\.[a-zA-Z0-9-]+(?:\.[a-zA-Z0-9-]+)+(?:[/?#][^\s]*)?)x"), NoCase);
const QRegularExpression WORD_HTML_RE = compiled(
    QStringLiteral(R"x(urn:schemas-microsoft-com:office:word|content=["']?Word\.Document)x"), NoCase);

const QRegularExpression CF_FRAGMENT_MARKER_RE =
    compiled(QStringLiteral("<!--(?:Start|End)Fragment-->"), NoCase);
const QRegularExpression CSS_PAGE_RULE_RE = compiled(QStringLiteral(R"x(@page[^{}]*\{[^}]*\})x"));
const QRegularExpression BLOCK_GAP_RE =
    compiled(QStringLiteral(R"x((</(?:p|div|li|ul|ol|table|tr|td|th|body)>)\s+(?=<))x"), NoCase);
const QRegularExpression MSO_LIST_MARKER_RE = compiled(
    QStringLiteral(R"x(<!(?:--)?\[if !supportLists\](?:--)?>(.*?)<!(?:--)?\[endif\](?:--)?>)x"),
    NoCase | DotAll);
const QRegularExpression MSO_FOLLOWING_SPAN_RE = compiled(QStringLiteral(R"x(\s*<span\b[^>]*>)x"), NoCase);
const QRegularExpression ANY_TAG_RE = compiled(QStringLiteral("<[^>]+>"));
const QRegularExpression EMPTY_P_RE = compiled(QStringLiteral(R"x((<p\b[^>]*>)\s*(</p>))x"), NoCase);
const QRegularExpression SPAN_B_I_TAG_RE = compiled(QStringLiteral(R"x(<(/?)(span|b|i)\b([^>]*)>)x"), NoCase);
const QRegularExpression INLINE_FONT_SIZE_RE =
    compiled(QStringLiteral(R"x((?<![a-zA-Z-])font-size\s*:\s*([\d.]+pt))x"), NoCase);

const QRegularExpression PARA_TAG_RE = compiled(QStringLiteral(R"x(<(p|li|hr|h[1-6])\b([^>]*)>)x"), NoCase);
const QRegularExpression RULE_DIV_RE = compiled(QStringLiteral(R"x(<div\b([^>]*)>(\s*)<hr\b([^>]*)>)x"), NoCase);
const QRegularExpression CSS_LENGTH_RE = compiled(QStringLiteral(R"x((-?[\d.]+)\s*(pt|px|cm|mm|in|pc)?$)x"), NoCase);
const QRegularExpression CSS_COMMENT_RE = compiled(QStringLiteral(R"x(/\*.*?\*/)x"), DotAll);
const QRegularExpression STYLE_ATTR_RE =
    compiled(QStringLiteral(R"x(\bstyle\s*=\s*(?:"([^"]*)"|'([^']*)'))x"), NoCase);

const QRegularExpression STYLE_BLOCK_RE = compiled(QStringLiteral(R"x(<style\b[^>]*>(.*?)</style>)x"), NoCase | DotAll);
const QRegularExpression CSS_RULE_RE = compiled(QStringLiteral(R"x(([^{}]+)\{([^{}]*)\})x"));
const QRegularExpression HTML_TABLE_RE = compiled(QStringLiteral(R"x(<table\b[^>]*>(.*?)</table>)x"), NoCase | DotAll);
const QRegularExpression HTML_TR_RE = compiled(QStringLiteral(R"x(<tr\b[^>]*>(.*?)</tr>)x"), NoCase | DotAll);
const QRegularExpression HTML_CELL_RE =
    compiled(QStringLiteral(R"x(<t[dh]\b([^>]*)>(.*?)</t[dh]>)x"), NoCase | DotAll);
const QRegularExpression WORD_BORDER_DIV_RE = compiled(
    QStringLiteral(R"x((<div\b[^>]*mso-element:\s*para-border-div[^>]*>)(.*?)</div>)x"), NoCase | DotAll);
const QRegularExpression BORDER_BOTTOM_RE =
    compiled(QStringLiteral(R"x(border-bottom:\s*(?:solid|double|dotted|dashed|thick))x"), NoCase);

const QRegularExpression ORPHAN_BULLET_LINE_RE = compiled(QStringLiteral("^[\u2022\u25E6\u25AA\u2023][ \\t]*$"));
const QRegularExpression ORPHAN_NUM_LINE_RE = compiled(QStringLiteral(R"x(^(\d+)[.)][ \t]*$)x"));

} // namespace shellview::detail
