#include "paste/html_tables.h"

#include "common/constants.h"
#include "common/html_scan.h"
#include "common/patterns.h"
#include "paste/style_rules.h"

#include <glyphrun/unicode_space.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace shellview {

using namespace detail;

void CssDecls::set(const QString &prop, const QString &value)
{
    for (auto &item : items_) {
        if (item.first == prop) {
            item.second = value;
            return;
        }
    }
    items_.append({prop, value});
}

void CssDecls::merge(const CssDecls &other)
{
    for (const auto &item : other.items_)
        set(item.first, item.second);
}

QString CssDecls::value(const QString &prop) const
{
    for (const auto &item : items_)
        if (item.first == prop)
            return item.second;
    return QString();
}

bool CssDecls::contains(const QString &prop) const
{
    for (const auto &item : items_)
        if (item.first == prop)
            return true;
    return false;
}

CssDecls css_decls(const QString &css)
{
    CssDecls decls;
    for (const QString &part : css.split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        const QString prop = trimmed_ws(QStringView(part).first(colon < 0 ? part.size() : colon)).toLower();
        const QString value = colon < 0 ? QString() : trimmed_ws(QStringView(part).sliced(colon + 1));
        if (CELL_TEXT_PROPS.contains(prop) && !value.isEmpty())
            decls.set(prop, value);
    }
    return decls;
}

namespace {

QRegularExpression attr_pattern(const QString &name)
{
    QString pattern = ATTR_RE_TMPL;
    pattern.replace(QStringLiteral("{}"), name);
    return QRegularExpression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

QString html_attr(QStringView attrs, const QString &name)
{
    // The two names the rewrites ask for are compiled once.
    static const QRegularExpression class_re = attr_pattern(QStringLiteral("class"));
    static const QRegularExpression style_re = attr_pattern(QStringLiteral("style"));
    const QRegularExpression re = name == u"class" ? class_re : name == u"style" ? style_re : attr_pattern(name);
    const QRegularExpressionMatch m = re.match(attrs);
    if (!m.hasMatch())
        return QString();
    for (int group = 1; group <= 3; ++group)
        if (m.capturedStart(group) >= 0)
            return m.captured(group);
    return QString();
}

namespace detail {

QHash<QString, CssDecls> collect_style_rules(const QString &html, const StyleRuleReader &reader)
{
    QHash<QString, CssDecls> rules;
    for_each_style_block(html, [&](QStringView content) {
        QString css = content.toString();
        css.remove(QStringLiteral("<!--"));
        css.remove(QStringLiteral("-->"));
        if (reader.drop_css_comments)
            css = without_css_comments(css);
        for_each_css_rule(css, [&](QStringView selectors, QStringView body) {
            const CssDecls decls = reader.decls(body.toString());
            if (decls.isEmpty())
                return;
            for (QStringView sel : selectors.split(u',')) {
                const QString key = trimmed_ws(sel).toLower();
                if (reader.accept(key))
                    rules[key].merge(decls);
            }
        });
    });
    return rules;
}

} // namespace detail

QHash<QString, CssDecls> cell_css_rules(const QString &html)
{
    static const QRegularExpression class_selector(QRegularExpression::anchoredPattern(QStringLiteral(R"(\.[\w-]+)")),
                                                   QRegularExpression::UseUnicodePropertiesOption);
    return collect_style_rules(
        html, {css_decls, [](const QString &sel) { return sel == u"td" || class_selector.match(sel).hasMatch(); }});
}

QString word_border_divs_to_hr(const QString &html)
{
    static const QRegularExpression border_div_mark(QStringLiteral(R"(mso-element:\s*para-border-div)"),
                                                    QRegularExpression::CaseInsensitiveOption
                                                        | QRegularExpression::UseUnicodePropertiesOption);
    TagScanner divs(html, names_in({"div"}), false);
    LiteralFinder div_end(html, QStringLiteral("</div>"));
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    qsizetype from = 0;
    while (const std::optional<Tag> tag = divs.next(from)) {
        from = tag->begin + 1;
        if (!border_div_mark.match(tag->attrs).hasMatch())
            continue;
        const qsizetype end = div_end.from(tag->end);
        if (end < 0)
            break;
        from = end + div_end.size();
        const QStringView start_tag = QStringView(html).sliced(tag->begin, tag->end - tag->begin);
        if (!BORDER_BOTTOM_RE.match(start_tag).hasMatch())
            continue; // the whole div stays as it is
        const QString content = html.sliced(tag->end, end - tag->end);
        QString visible = strip_tags(content);
        visible.remove(QStringLiteral("&nbsp;"));
        out += QStringView(html).sliced(pos, tag->begin - pos);
        if (!trimmed_ws(visible).isEmpty())
            out += content;
        out += QStringLiteral("<hr>");
        pos = from;
    }
    if (pos == 0)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

namespace {

// The cell's text formatting as CSS: the document's td rule, its class rules in attribute order,
// then its own style attribute; "" when none applies.
QString cell_css(const QHash<QString, CssDecls> &rules, QStringView attrs)
{
    CssDecls decls = rules.value(QStringLiteral("td"));
    for (const QString &cls : split_ws(html_attr(attrs, QStringLiteral("class")))) {
        const auto it = rules.constFind(u'.' + cls.toLower());
        if (it != rules.constEnd())
            decls.merge(*it);
    }
    decls.merge(css_decls(html_attr(attrs, QStringLiteral("style"))));
    QStringList parts;
    for (const auto &[prop, value] : decls.items())
        parts << prop + u':' + value;
    // A quoted family must not end the attribute.
    return parts.join(QStringLiteral("; ")).replace(u'"', u'\'');
}

QString render_cell(const QHash<QString, CssDecls> &rules, QStringView attrs, const QString &inner)
{
    const QString css = cell_css(rules, attrs);
    if (css.isEmpty())
        return inner;
    return QStringLiteral("<span style=\"") + css + QStringLiteral("\">") + inner + QStringLiteral("</span>");
}

// A cell's content with its paragraphs (Word writes one in every cell) made inline: Qt would end
// the row's paragraph at each of them, and every cell and " | " stood on a line of its own.
// Paragraphs after the first are parted by a space; the attributes of the cell's first
// paragraph are kept for the row's.
struct InlineCell {
    QString html;
    std::optional<QString> paragraph_attrs;
};

InlineCell inline_cell_paragraphs(const QString &inner)
{
    TagScanner paragraphs(inner, names_in({"p", "div"}), true);
    InlineCell cell;
    qsizetype pos = 0;
    int open = 0;
    bool closed_one = false;
    while (const std::optional<Tag> tag = paragraphs.next(pos)) {
        cell.html += QStringView(inner).sliced(pos, tag->begin - pos);
        pos = tag->end;
        if (!tag->closing) {
            if (!cell.paragraph_attrs)
                cell.paragraph_attrs = tag->attrs.toString();
            if (closed_one)
                cell.html += u' ';
            cell.html += QStringLiteral("<span") + tag->attrs.toString() + u'>';
            ++open;
        } else if (open > 0) {
            cell.html += QStringLiteral("</span>");
            --open;
            closed_one = true;
        } else {
            cell.html += QStringView(inner).sliced(tag->begin, tag->end - tag->begin); // not one of ours
        }
    }
    cell.html += QStringView(inner).sliced(pos);
    return cell;
}

// The length of a line break tag ("<br>", "<br/>", "<br ...>") at pos; 0 when none starts there.
qsizetype line_break_at(QStringView text, qsizetype pos)
{
    if (!text.sliced(pos).startsWith(QStringLiteral("<br"), Qt::CaseInsensitive))
        return 0;
    const qsizetype after = pos + 3;
    if (after < text.size() && is_word_char(text[after].unicode()))
        return 0; // another element's name
    const qsizetype gt = text.indexOf(u'>', after);
    return gt < 0 ? 0 : gt + 1 - pos;
}

// A cell's content without the line breaks and white space at its ends. Spreadsheets write an
// empty cell as a lone "<br>", and a break at either end of a cell split its row into two lines
// with a stray " |" at the end of one and "| " at the start of the other.
QString without_edge_line_breaks(QStringView inner)
{
    qsizetype begin = 0;
    qsizetype end = inner.size();
    const auto is_space = [&](qsizetype at) { return glyphrun::is_unicode_space(inner[at].unicode()); };
    for (;;) {
        while (begin < end && is_space(begin))
            ++begin;
        const qsizetype br = begin < end ? line_break_at(inner, begin) : 0;
        if (br == 0 || begin + br > end)
            break;
        begin += br;
    }
    for (;;) {
        while (end > begin && is_space(end - 1))
            --end;
        if (end == begin || inner[end - 1] != u'>')
            break;
        const qsizetype lt = inner.lastIndexOf(u'<', end - 1);
        if (lt < begin || line_break_at(inner, lt) != end - lt)
            break;
        end = lt;
    }
    return inner.sliced(begin, end - begin).toString();
}

QString render_row(const QHash<QString, CssDecls> &rules, const QString &row)
{
    TagScanner cells(row, names_in({"td", "th"}), false);
    LiteralFinder td_end(row, QStringLiteral("</td>"));
    LiteralFinder th_end(row, QStringLiteral("</th>"));
    QStringList rendered;
    std::optional<QString> row_attrs;
    qsizetype from = 0;
    while (const std::optional<Tag> tag = cells.next(from)) {
        const qsizetype td = td_end.from(tag->end);
        const qsizetype th = th_end.from(tag->end);
        const qsizetype end = td < 0 ? th : th < 0 ? td : std::min(td, th);
        if (end < 0)
            break;
        from = end + 5;
        const QString inner = without_edge_line_breaks(QStringView(row).sliced(tag->end, end - tag->end));
        if (inner.isEmpty())
            continue;
        const InlineCell cell = inline_cell_paragraphs(inner);
        if (!row_attrs)
            row_attrs = cell.paragraph_attrs;
        rendered << render_cell(rules, tag->attrs, cell.html);
    }
    return rendered.isEmpty() ? QString()
                              : QStringLiteral("<p") + row_attrs.value_or(QString()) + u'>'
            + rendered.join(QStringLiteral(" | ")) + QStringLiteral("</p>");
}

// The text between a table's structure tags (tbody, col, the table's own tags) without the white
// space that stands between two tags, as tables are written indented. Left where the table's
// tags were, Qt's import put it at the end of the paragraph before the table, as a trailing space.
QString without_space_between_tags(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && glyphrun::is_unicode_space(text[end].unicode()))
            ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        const bool after_tag = i == 0 || text[i - 1] == u'>';
        const bool before_tag = end == text.size() || text[end] == u'<';
        if (!after_tag || !before_tag)
            out += text.sliced(i, end - i);
        i = end;
    }
    return out;
}

// The text without its column tags ("<col>", "<colgroup>", "</colgroup>"). They hold no text, but
// left before a "<tbody>" after a line break (as Google Docs writes a table below a paragraph)
// Qt's import made an empty line of them, a blank line the document did not have.
QString without_column_tags(const QString &text)
{
    return without_tags(text, names_in({"col", "colgroup"}));
}

// The rows of a table that holds no other table, one paragraph each.
QString flattened_rows(const QHash<QString, CssDecls> &rules, const QString &content)
{
    TagScanner rows(content, names_in({"tr"}), false);
    QString out;
    qsizetype copied = 0;
    const auto between_rows = [&](qsizetype end) {
        out += without_space_between_tags(without_column_tags(content.sliced(copied, end - copied)));
    };
    for_each_element(content, rows, QStringLiteral("</tr>"), [&](const Tag &row, QStringView inner, qsizetype after) {
        between_rows(row.begin);
        out += render_row(rules, inner.toString());
        copied = after;
    });
    between_rows(content.size());
    return out;
}

// Where a table starts and ends, and whether another table stands inside it.
struct TableExtent {
    qsizetype content_begin = 0; // after the start tag
    qsizetype close_begin = -1;  // at "</table>"; -1 while no end tag is known
    qsizetype close_end = -1;
    bool holds_table = false;
};

// The tables in the order their start tags stand, each paired with its own end tag.
std::vector<TableExtent> table_extents(const QString &html)
{
    TagScanner tables(html, names_in({"table"}), true);
    std::vector<TableExtent> extents;
    std::vector<size_t> open;
    qsizetype pos = 0;
    while (const std::optional<Tag> tag = tables.next(pos)) {
        pos = tag->end;
        if (!tag->closing) {
            if (!open.empty())
                extents[open.back()].holds_table = true;
            open.push_back(extents.size());
            extents.push_back({tag->end});
        } else if (!open.empty()) {
            extents[open.back()].close_begin = tag->begin;
            extents[open.back()].close_end = tag->end;
            open.pop_back();
        }
    }
    return extents;
}

} // namespace

QString flatten_html_tables(const QString &html)
{
    const std::vector<TableExtent> extents = table_extents(html);
    if (extents.empty())
        return html;
    const QHash<QString, CssDecls> rules = cell_css_rules(html);
    // A table that holds tables lays out its content (pages and mails wrap everything in one,
    // and Word nests tables in cells): its cells become blocks of their own, and only the
    // innermost tables are read as rows. Joined into rows, an outer table ended at its first
    // inner one and its remaining cells and rows came out on stray lines and blank lines.
    TagScanner tags(html, names_in({"table", "tr", "td", "th", "thead", "tbody", "tfoot"}), true);
    std::vector<const TableExtent *> layouts; // the open outer tables, innermost last
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    while (const std::optional<Tag> tag = tags.next(pos)) {
        const QStringView before = QStringView(html).sliced(pos, tag->begin - pos);
        if (layouts.empty())
            out += before;
        else
            out += without_space_between_tags(before);
        pos = tag->end;
        const QStringView raw = QStringView(html).sliced(tag->begin, tag->end - tag->begin);
        const bool table = tag->name.compare(u"table", Qt::CaseInsensitive) == 0;
        if (table && !tag->closing) {
            // Found by the start tag's end: a tag the scanners read differently stays as it is.
            const auto found =
                std::lower_bound(extents.begin(), extents.end(), tag->end,
                                 [](const TableExtent &e, qsizetype at) { return e.content_begin < at; });
            const TableExtent *extent = found != extents.end() && found->content_begin == tag->end ? &*found : nullptr;
            if (!extent || extent->close_begin < 0) {
                out += raw; // no end tag: left as it is
            } else if (!extent->holds_table) {
                out += flattened_rows(rules,
                                      html.sliced(extent->content_begin, extent->close_begin - extent->content_begin));
                pos = extent->close_end;
            } else {
                layouts.push_back(extent);
            }
        } else if (table) {
            if (!layouts.empty() && layouts.back()->close_begin == tag->begin)
                layouts.pop_back();
            else
                out += raw;
        } else if (layouts.empty()) {
            out += raw;
        } else if (tag->name.compare(u"td", Qt::CaseInsensitive) == 0
                   || tag->name.compare(u"th", Qt::CaseInsensitive) == 0) {
            if (tag->closing) {
                out += QStringLiteral("</div>");
            } else {
                const QString css = cell_css(rules, tag->attrs);
                out += css.isEmpty() ? QStringLiteral("<div>")
                                     : QStringLiteral("<div style=\"") + css + QStringLiteral("\">");
            }
        }
    }
    out += QStringView(html).sliced(pos);
    return out;
}

} // namespace shellview
