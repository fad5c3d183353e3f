#include "paste/word_html_cleanup.h"

#include "common/constants.h"
#include "common/html_scan.h"
#include "common/patterns.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace shellview {

using namespace detail;

bool is_generic_css_font(const QString &family)
{
    return GENERIC_CSS_FONT_FAMILIES.contains(trimmed_ws(family).toLower());
}

QString mso_marker_text(const QString &inner_html)
{
    QString text = strip_tags(inner_html);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QChar(0x00A0), QChar(u' '));
    text = trimmed_ws(text);

    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral(R"((\d+)[.)]?)")),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = number.match(text); m.hasMatch())
        return m.captured(1) + QStringLiteral(". ");
    if (text.isEmpty())
        return QString();
    const QList<uint> chars = text.toUcs4();
    if (text == u"o" || (chars.size() == 1 && !QChar::isLetterOrNumber(chars.front())))
        return QStringLiteral("\u2022 ");
    return text + u' ';
}

namespace {

// Finds Word's conditional comment "<![keyword]>", also written "<!--[keyword]-->" (either
// "--" may be missing; the keyword in any case), as a regular expression of that form would
// find it. Such a comment holds no other "<!", so the matches never overlap and a search from
// any position finds the next one; the last answer is remembered to keep a left-to-right
// scan linear.
class ConditionalComments {
public:
    ConditionalComments(const QString &html, QStringView keyword) : html_(html), keyword_(keyword) {}

    // The {start, end} of the first comment that starts at or after pos; {-1, -1} for none.
    std::pair<qsizetype, qsizetype> next(qsizetype pos)
    {
        if (pos >= queried_ && (found_.first == -1 || found_.first >= pos))
            return found_;
        queried_ = pos;
        // A search for one character is several times faster than one for "<!".
        for (qsizetype at = html_.indexOf(u'<', pos); at >= 0; at = html_.indexOf(u'<', at + 1)) {
            if (const qsizetype end = end_of_comment_at(at); end >= 0)
                return found_ = {at, end};
        }
        return found_ = {-1, -1};
    }

private:
    qsizetype end_of_comment_at(qsizetype at) const
    {
        const QStringView html(html_);
        if (!html.sliced(at).startsWith(u"<!"))
            return -1;
        qsizetype p = at + 2;
        if (html.sliced(p).startsWith(u"--"))
            p += 2;
        if (!html.sliced(p).startsWith(u'['))
            return -1;
        ++p;
        if (!html.sliced(p).startsWith(keyword_, Qt::CaseInsensitive))
            return -1;
        p += keyword_.size();
        if (!html.sliced(p).startsWith(u']'))
            return -1;
        ++p;
        if (html.sliced(p).startsWith(u"-->"))
            return p + 3;
        return html.sliced(p).startsWith(u'>') ? p + 1 : -1;
    }

    const QString &html_;
    QStringView keyword_;
    qsizetype queried_ = -1;
    std::pair<qsizetype, qsizetype> found_{-2, -2};
};

// One of Word's conditional blocks: the opening comment from begin, the HTML between the two
// comments from inner_begin to inner_end, the closing comment up to end.
struct ConditionalBlock {
    qsizetype begin, inner_begin, inner_end, end;
};

// Calls visit for each block "<![keyword]>...<![endif]>" (either comment also written as an HTML
// comment), left to right; visit returns where the search goes on, at or after the block's end.
// Each comment is found left to right, so that the cost stays linear and an unclosed block costs
// nothing more. False when there is no block.
template <typename Visit>
bool for_each_conditional_block(const QString &html, QStringView keyword, Visit visit)
{
    ConditionalComments opens(html, keyword);
    ConditionalComments closes(html, u"endif");
    bool any = false;
    for (qsizetype pos = 0;;) {
        const auto [open_start, open_end] = opens.next(pos);
        if (open_start < 0)
            break;
        const auto [close_start, close_end] = closes.next(open_end);
        if (close_start < 0)
            break;
        any = true;
        pos = visit(ConditionalBlock{open_start, open_end, close_start, close_end});
    }
    return any;
}

} // namespace

QString replace_mso_markers(const QString &html)
{
    TagScanner spans(html, names_in({"span"}), false);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    const bool any = for_each_conditional_block(html, u"if !supportLists", [&](const ConditionalBlock &block) {
        out += QStringView(html).sliced(pos, block.begin - pos);
        const QString marker = mso_marker_text(html.sliced(block.inner_begin, block.inner_end - block.inner_begin));
        // Only a span right after the block (white space between) takes the prefix: a wider
        // search would run across paragraphs and merge list lines.
        qsizetype follow = block.end;
        while (follow < html.size() && glyphrun::is_unicode_space(html.at(follow).unicode()))
            ++follow;
        if (const std::optional<Tag> span = spans.at(follow)) {
            out += QStringView(html).sliced(block.end, span->end - block.end);
            out += marker;
            pos = span->end;
        } else {
            out += marker;
            pos = block.end;
        }
        return pos;
    });
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

QString fix_nested_bold_italic_size(const QString &html)
{
    TagScanner tags(html, names_in({"span", "b", "i"}), true);
    std::vector<std::optional<QString>> sizes; // one entry per open span, innermost last
    // The size a tag's attributes set, each distinct attribute text read once.
    QHash<QStringView, std::optional<QString>> size_of_attrs;
    const auto attrs_size = [&](QStringView attrs) {
        auto found = size_of_attrs.constFind(attrs);
        if (found == size_of_attrs.cend()) {
            const QRegularExpressionMatch m = INLINE_FONT_SIZE_RE.match(attrs);
            found = size_of_attrs.insert(attrs, m.hasMatch() ? std::optional(m.captured(1)) : std::nullopt);
        }
        return *found;
    };
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    bool any = false;
    while (const std::optional<Tag> tag = tags.next(pos)) {
        out += QStringView(html).sliced(pos, tag->begin - pos);
        const QStringView raw = QStringView(html).sliced(tag->begin, tag->end - tag->begin);
        pos = tag->end;
        // As the lower-cased name would compare: only ASCII letters fold.
        const bool span = tag->name.size() == 4
            && std::all_of(tag->name.begin(), tag->name.end(), [](QChar c) { return c.unicode() < 0x80; })
            && tag->name.compare(u"span", Qt::CaseInsensitive) == 0;
        if (span) {
            if (tag->closing) {
                if (!sizes.empty())
                    sizes.pop_back();
            } else {
                sizes.push_back(attrs_size(tag->attrs));
            }
            out += raw;
            continue;
        }
        std::optional<QString> size;
        for (auto it = sizes.rbegin(); it != sizes.rend() && !size; ++it)
            size = *it;
        if (!tag->closing && size && !attrs_size(tag->attrs)) {
            out += u'<' + tag->name.toString().toLower() + QStringLiteral(" style=\"font-size:") + *size + u'"';
            out += tag->attrs;
            out += u'>';
            any = true;
        } else {
            out += raw;
        }
    }
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

namespace {

// Length of the white space that starts at pos.
qsizetype space_run(QStringView text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && glyphrun::is_unicode_space(text.at(end).unicode()))
        ++end;
    return end - pos;
}

// Deletes every "@page ... { ... }" (no nested braces in the selector, none but "{" in the body).
QString without_page_rules(const QString &css)
{
    QString out;
    qsizetype pos = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = css.indexOf(QStringLiteral("@page"), from);
        if (at < 0)
            break;
        qsizetype i = at + 5;
        while (i < css.size() && css.at(i) != u'{' && css.at(i) != u'}')
            ++i;
        if (i < css.size() && css.at(i) == u'{') {
            const qsizetype end = css.indexOf(u'}', i + 1);
            if (end < 0)
                break; // no "}" left: no later rule can close either
            out += QStringView(css).sliced(pos, at - pos);
            pos = from = end + 1;
            continue;
        }
        from = at + 1;
    }
    out += QStringView(css).sliced(pos);
    return out;
}

// Step 1: style elements lose their comment markers and @page rules.
QString uncomment_style_blocks(const QString &html)
{
    // No word boundary after "style" here: any start tag that begins with it counts.
    TagScanner styles(
        html, [](QStringView name) { return name.startsWith(u"style", Qt::CaseInsensitive); }, false);
    return replace_elements(html, styles, QStringLiteral("</style>"), [&](const Tag &tag, QStringView content) {
        QString whole = QStringView(html).sliced(tag.begin, tag.end - tag.begin).toString();
        whole += content;
        whole += QStringLiteral("</style>");
        whole.remove(QStringLiteral("<!--"));
        whole.remove(QStringLiteral("-->"));
        return without_page_rules(whole);
    });
}

// Step 2: the clipboard's fragment markers go, as removing every "<!--StartFragment-->" and
// "<!--EndFragment-->" (in any case) from left to right would.
QString without_fragment_markers(const QString &html)
{
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    // A search for one character is several times faster than one for "<!--".
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const QStringView here = QStringView(html).sliced(at);
        if (!here.startsWith(u"<!--"))
            continue;
        qsizetype length = 0;
        for (const QStringView name : {u"StartFragment-->", u"EndFragment-->"}) {
            if (here.sliced(4).startsWith(name, Qt::CaseInsensitive))
                length = 4 + name.size();
        }
        if (length == 0)
            continue;
        out += QStringView(html).sliced(pos, at - pos);
        pos = at + length;
        at = pos - 1;
    }
    if (pos == 0)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

// Step 3: white space between a block end tag and the next tag goes.
QString remove_block_gaps(const QString &html)
{
    TagScanner ends(html, names_in({"p", "div", "li", "ul", "ol", "table", "tr", "td", "th", "body"}), true);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    qsizetype from = 0;
    while (const std::optional<Tag> tag = ends.next(from)) {
        from = tag->begin + 1;
        if (!tag->closing || !tag->attrs.isEmpty())
            continue;
        const qsizetype gap = space_run(html, tag->end);
        if (gap == 0 || tag->end + gap >= html.size() || html.at(tag->end + gap) != u'<')
            continue;
        out += QStringView(html).sliced(pos, tag->end - pos);
        pos = from = tag->end + gap;
    }
    out += QStringView(html).sliced(pos);
    return out;
}

} // namespace

QString without_line_break_fallbacks(const QString &html)
{
    QString out;
    qsizetype pos = 0;
    const bool any =
        for_each_conditional_block(html, u"if !supportLineBreakNewLine", [&](const ConditionalBlock &block) {
            out += QStringView(html).sliced(pos, block.begin - pos);
            return pos = block.end;
        });
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

QString without_comments(const QString &html)
{
    const QStringView view(html);
    QString out;
    qsizetype pos = 0;
    for (qsizetype at = view.indexOf(u"<!"); at >= 0; at = view.indexOf(u"<!", at)) {
        const QStringView rest = view.sliced(at + 2);
        qsizetype end = -1;
        if (rest.startsWith(u"--")) {
            end = view.indexOf(u"-->", at + 4);
            if (end < 0)
                break; // Qt hides the rest of the text as well
            end += 3;
        } else if (rest.startsWith(u'[') && !rest.startsWith(u"[CDATA[")) {
            end = view.indexOf(u'>', at + 3);
            if (end < 0)
                break;
            end += 1;
        } else {
            at += 2;
            continue;
        }
        out += view.sliced(pos, at - pos);
        pos = at = end;
    }
    if (pos == 0)
        return html;
    out += view.sliced(pos);
    // A comment between two blocks leaves a gap that would give a paragraph a trailing space.
    return remove_block_gaps(out);
}

QString keep_empty_paragraphs(const QString &html)
{
    TagScanner paragraphs(html, names_in({"p"}), false);
    static const QString end_tag = QStringLiteral("</p>");
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    qsizetype from = 0;
    while (const std::optional<Tag> tag = paragraphs.next(from)) {
        from = tag->begin + 1;
        const qsizetype close = tag->end + space_run(html, tag->end);
        if (QStringView(html).sliced(close).startsWith(end_tag, Qt::CaseInsensitive)) {
            out += QStringView(html).sliced(pos, tag->end - pos);
            out += QStringLiteral("&nbsp;");
            out += QStringView(html).sliced(close, end_tag.size());
            pos = from = close + end_tag.size();
        }
    }
    out += QStringView(html).sliced(pos);
    return out;
}

QString fix_word_style_comments(const QString &html)
{
    QString out = without_fragment_markers(uncomment_style_blocks(html));
    out = remove_block_gaps(out);
    // The last pasted paragraph is then not the last thing in the document, so Qt adds no
    // trailing space to it.
    const qsizetype body_end = out.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    if (body_end >= 0)
        out.replace(body_end, 7, QStringLiteral("<p></p></body>"));
    else
        out += QStringLiteral("<p></p>");
    return replace_mso_markers(out);
}

} // namespace shellview
