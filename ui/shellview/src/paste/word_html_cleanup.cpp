#include "paste/word_html_cleanup.h"

#include "common/html_scan.h"
#include "common/constants.h"
#include "common/patterns.h"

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

    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\d+)[.)]?)")),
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

QString replace_mso_markers(const QString &html)
{
    using Opt = QRegularExpression::PatternOption;
    // The two halves of MSO_LIST_MARKER_RE, each found by one left-to-right iteration (a match
    // from an offset would check the whole text again each time), so that the cost stays
    // linear and an unclosed block costs nothing more.
    static const QRegularExpression open(QStringLiteral(R"(<!(?:--)?\[if !supportLists\](?:--)?>)"),
                                         Opt::CaseInsensitiveOption | Opt::UseUnicodePropertiesOption);
    static const QRegularExpression close(QStringLiteral(R"(<!(?:--)?\[endif\](?:--)?>)"),
                                          Opt::CaseInsensitiveOption | Opt::UseUnicodePropertiesOption);
    QRegularExpressionMatchIterator opens = open.globalMatch(html);
    QRegularExpressionMatchIterator closes = close.globalMatch(html);
    const auto next_at_or_after = [](QRegularExpressionMatchIterator &it, qsizetype pos) {
        while (it.hasNext()) {
            QRegularExpressionMatch m = it.next();
            if (m.capturedStart() >= pos)
                return m;
        }
        return QRegularExpressionMatch();
    };
    TagScanner spans(html, names_in({"span"}), false);
    QString out;
    qsizetype pos = 0;
    bool any = false;
    while (true) {
        const QRegularExpressionMatch o = next_at_or_after(opens, pos);
        if (!o.hasMatch())
            break;
        const QRegularExpressionMatch c = next_at_or_after(closes, o.capturedEnd());
        if (!c.hasMatch())
            break;
        any = true;
        out += QStringView(html).sliced(pos, o.capturedStart() - pos);
        const QString marker = mso_marker_text(html.sliced(o.capturedEnd(), c.capturedStart() - o.capturedEnd()));
        // Only a span right after the block (white space between) takes the prefix: a wider
        // search would run across paragraphs and merge list lines.
        qsizetype follow = c.capturedEnd();
        while (follow < html.size() && glyphrun::is_unicode_space(html.at(follow).unicode()))
            ++follow;
        if (const std::optional<Tag> span = spans.at(follow)) {
            out += QStringView(html).sliced(c.capturedEnd(), span->end - c.capturedEnd());
            out += marker;
            pos = span->end;
        } else {
            out += marker;
            pos = c.capturedEnd();
        }
    }
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

QString fix_nested_bold_italic_size(const QString &html)
{
    TagScanner tags(html, names_in({"span", "b", "i"}), true);
    std::vector<std::optional<QString>> sizes;  // one entry per open span, innermost last
    QString out;
    qsizetype pos = 0;
    bool any = false;
    while (const std::optional<Tag> tag = tags.next(pos)) {
        out += QStringView(html).sliced(pos, tag->begin - pos);
        const QStringView raw = QStringView(html).sliced(tag->begin, tag->end - tag->begin);
        pos = tag->end;
        const QString name = tag->name.toString().toLower();
        if (name == u"span") {
            if (tag->closing) {
                if (!sizes.empty())
                    sizes.pop_back();
            } else {
                const QRegularExpressionMatch m = INLINE_FONT_SIZE_RE.match(tag->attrs);
                sizes.push_back(m.hasMatch() ? std::optional(m.captured(1)) : std::nullopt);
            }
            out += raw;
            continue;
        }
        std::optional<QString> size;
        for (auto it = sizes.rbegin(); it != sizes.rend() && !size; ++it)
            size = *it;
        if (!tag->closing && size && !INLINE_FONT_SIZE_RE.match(tag->attrs).hasMatch()) {
            out += u'<' + name + QStringLiteral(" style=\"font-size:") + *size + u'"';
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
                break;  // no "}" left: no later rule can close either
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
    TagScanner styles(html, [](QStringView name) { return name.startsWith(u"style", Qt::CaseInsensitive); },
                      false);
    return replace_elements(html, styles, QStringLiteral("</style>"), [&](const Tag &tag, QStringView content) {
        QString whole = QStringView(html).sliced(tag.begin, tag.end - tag.begin).toString();
        whole += content;
        whole += QStringLiteral("</style>");
        whole.remove(QStringLiteral("<!--"));
        whole.remove(QStringLiteral("-->"));
        return without_page_rules(whole);
    });
}

// Step 3: white space between a block end tag and the next tag goes.
QString remove_block_gaps(const QString &html)
{
    TagScanner ends(html, names_in({"p", "div", "li", "ul", "ol", "table", "tr", "td", "th", "body"}), true);
    QString out;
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

QString keep_empty_paragraphs(const QString &html)
{
    TagScanner paragraphs(html, names_in({"p"}), false);
    static const QString end_tag = QStringLiteral("</p>");
    QString out;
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
    QString out = uncomment_style_blocks(html);
    out.remove(CF_FRAGMENT_MARKER_RE);
    out = remove_block_gaps(out);
    // The last pasted paragraph is then not the last thing in the document, so Qt adds no
    // trailing space to it.
    const qsizetype body_end = out.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    if (body_end >= 0)
        out.replace(body_end, 7, QStringLiteral("<p></p></body>"));
    else
        out += QStringLiteral("<p></p>");
    out = replace_mso_markers(out);
    return fix_nested_bold_italic_size(out);
}

} // namespace shellview
