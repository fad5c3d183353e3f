/*
 * Turns Word's paragraph spacing into inline styles that Qt's import reads into block formats, and
 * reads those formats back into a paragraph spec. word_spacing_for_qt collects tag and class rules
 * from the style blocks and moves a div's spacing onto an hr that directly follows it. It then
 * rewrites each spaced or list tag with margins and a line height written as hundredths of a point
 * in pixels, caching each distinct tag. measured_para_spec undoes this on a QTextBlockFormat: it
 * divides by 100, treats a text indent as the flag for exact line heights, and treats large
 * margins as automatic spacing.
 */
#include "paste/word_spacing.h"

#include "common/constants.h"
#include "common/css_numbers.h"
#include "common/html_scan.h"
#include "common/patterns.h"
#include "paste/style_rule_pruning.h"
#include "paste/style_rules.h"

#include <glyphrun/number_text.h>
#include <glyphrun/runs.h>

#include <algorithm>
#include <cmath>

namespace shellview {

using namespace detail;

namespace {

// Written pixel numbers stay within this bound, well above every spacing a spec keeps
// (1584 pt is 158400) and above the automatic marker, so huge lengths read back as they
// would unbounded while never overflowing an integer.
constexpr double MAX_WRITTEN_PX = 10000000.0;

// Apart from the margin shorthand, these are the only properties spacing_decls keeps;
// encoded_spacing prefers the mso-*-alt sides over the plain margins.
const QStringList &kept_spacing_props()
{
    static const QStringList props{QStringLiteral("margin-top"),         QStringLiteral("margin-bottom"),
                                   QStringLiteral("line-height"),        QStringLiteral("mso-line-height-rule"),
                                   QStringLiteral("mso-margin-top-alt"), QStringLiteral("mso-margin-bottom-alt")};
    return props;
}

// Hundredths of a point as a whole pixel number, exact halves to the even neighbour.
QString hundredths_px(double pt)
{
    // Pixels carry hundredths of a point so that two decimals survive the import: 12.5 pt becomes
    // 1250, a negative value becomes 0, and nearbyint in the default rounding mode sends halves to
    // even.
    const double hundredths = std::clamp(std::nearbyint(pt * 100.0), 0.0, MAX_WRITTEN_PX);
    return QString::number(static_cast<qint64>(hundredths));
}

// The percentage written for a proportional line height; 100 for text that is no number.
QString percent_text(std::optional<double> n)
{
    // A missing, unparsed, infinite or NaN number gives single spacing.
    if (!n || !std::isfinite(*n))
        return QStringLiteral("100");
    return glyphrun::g_format(*n);
}

using Rules = QHash<QString, CssDecls>;

Rules spacing_rules(const QString &html)
{
    // Only an optional p, li, div or h1-h6 with at most one class is read, such as 'p', '.x' or
    // 'p.x'; 'p.a.b', 'span' and the empty selector are ignored.
    static const QRegularExpression selector_form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((p|li|div|h[1-6])?(\.[\w-]+)?)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return collect_style_rules(
        html,
        {spacing_decls, [](const QString &sel) { return !sel.isEmpty() && selector_form.match(sel).hasMatch(); },
         true});
}

// Effective declarations: tag rule, then per class its class and tag.class rules, then inline.
CssDecls element_decls(const Rules &rules, const QString &tag, QStringView attrs, const StyleAttr &style)
{
    CssDecls decls = rules.value(tag);
    for (const QString &cls : split_ws(html_attr(attrs, QStringLiteral("class")))) {
        // Class names are lower-cased to match the lower-cased collected selectors; callers pass
        // the tag in lower case for the same reason.
        const QString lower = cls.toLower();
        decls.merge(rules.value(u'.' + lower));
        decls.merge(rules.value(tag + u'.' + lower));
    }
    decls.merge(spacing_decls(style.text));
    return decls;
}

QString encoded_spacing(const CssDecls &decls)
{
    const auto side = [&](const QString &name) {
        const QString alt = QStringLiteral("mso-") + name + QStringLiteral("-alt");
        // Each side takes Word's mso-*-alt value first, then the plain margin; a missing side
        // reads as 0.
        const QString value = trimmed_ws(decls.contains(alt)        ? decls.value(alt)
                                             : decls.contains(name) ? decls.value(name)
                                                                    : QStringLiteral("0"))
                                  .toLower();
        // 'auto' is written as the AUTO_SPACING_PX marker, which measured_para_spec recognises as
        // anything from half of it upward.
        if (value == u"auto")
            return QString::number(AUTO_SPACING_PX);
        // An unreadable length counts as 0 pt.
        return hundredths_px(css_length_pt(value).value_or(0.0));
    };
    QString css = QStringLiteral("margin-top:") + side(QStringLiteral("margin-top"))
        + QStringLiteral("px;margin-bottom:") + side(QStringLiteral("margin-bottom")) + QStringLiteral("px;");

    static const QRegularExpression bare_number(QRegularExpression::anchoredPattern(QStringLiteral(R"([\d.]+)")),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QString line =
        trimmed_ws(decls.contains(QStringLiteral("line-height")) ? decls.value(QStringLiteral("line-height"))
                                                                 : QStringLiteral("normal"))
            .toLower();
    // A percentage stays a percentage, so 150% is written as 150%.
    if (line.endsWith(u'%')) {
        std::optional<double> n = parse_css_number(QStringView(line).chopped(1));
        if (n && *n == 107.0)
            n = 108.0; // Word's 107% is shown as 108%
        return css + QStringLiteral("line-height:") + percent_text(n) + QStringLiteral("%;");
    }
    // A unitless number is a multiple, so 1.15 becomes 115%.
    if (bare_number.match(line).hasMatch()) {
        std::optional<double> n = parse_css_number(line);
        if (n)
            *n *= 100.0;
        return css + QStringLiteral("line-height:") + percent_text(n) + QStringLiteral("%;");
    }
    // A positive length becomes a fixed height in hundredths, and text-indent carries the rule:
    // 18pt with mso-line-height-rule:exactly gives line-height:1800px;text-indent:1px, while any
    // other rule gives 0px.
    if (line != u"normal") {
        if (const std::optional<double> pt = css_length_pt(line); pt && *pt > 0) {
            const bool exact = trimmed_ws(decls.value(QStringLiteral("mso-line-height-rule"))).toLower() == u"exactly";
            return css + QStringLiteral("line-height:") + hundredths_px(*pt) + QStringLiteral("px;text-indent:")
                + (exact ? u'1' : u'0') + QStringLiteral("px;");
        }
    }
    // 'normal', a non-positive length or unreadable text all fall back to single spacing.
    return css + QStringLiteral("line-height:100%;");
}

// First pass: a div around an hr hands its spacing to the hr's inline style.
QString move_rule_div_spacing(const QString &html, const Rules &rules)
{
    TagScanner divs(html, names_in({"div"}), false);
    TagScanner hrs(html, names_in({"hr"}), false);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    qsizetype from = 0;
    bool any = false;
    while (const std::optional<Tag> div = divs.next(from)) {
        from = div->begin + 1;
        qsizetype gap_end = div->end;
        while (gap_end < html.size() && glyphrun::is_unicode_space(html.at(gap_end).unicode()))
            ++gap_end;
        // An hr is taken only when its start tag follows the div's start tag with nothing but
        // white space between them.
        const std::optional<Tag> hr = hrs.at(gap_end);
        if (!hr)
            continue;
        // All of the div's effective declarations, inline ones included, are copied as written
        // onto the hr; the div's start tag is rebuilt in lower case with its attributes unchanged.
        const CssDecls decls = element_decls(rules, QStringLiteral("div"), div->attrs, find_style_attr(div->attrs));
        QStringList moved;
        for (const auto &[prop, value] : decls.items())
            moved << prop + u':' + value;
        out += QStringView(html).sliced(pos, div->begin - pos);
        out += QStringLiteral("<div") + div->attrs.toString() + u'>' + html.sliced(div->end, gap_end - div->end)
            + QStringLiteral("<hr") + with_style(hr->attrs, moved.join(u';'), find_style_attr(hr->attrs)) + u'>';
        // The search resumes after the hr, so the text up to it is not scanned again for divs.
        pos = from = hr->end;
        any = true;
    }
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

} // namespace

std::optional<double> css_length_pt(const QString &value)
{
    const QString text = trimmed_ws(value).toLower();
    // The value must start with a length that CSS_LENGTH_RE matches; PT_PER_UNIT scales it, an
    // unknown unit counts 0.75 pt per unit, and a negative result becomes 0.
    const QRegularExpressionMatch m =
        CSS_LENGTH_RE.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<double> number = parse_css_number(m.capturedView(1));
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    const double pt = *number * PT_PER_UNIT.value(m.captured(2).toLower(), 0.75);
    return pt > 0 ? pt : 0.0;
}

CssDecls spacing_decls(const QString &css)
{
    QString flat = css;
    // Line breaks become spaces so that a declaration split across lines still parses.
    flat.replace(u'\n', u' ').replace(u'\r', u' ');
    CssDecls decls;
    for (const QString &part : flat.split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        const QString prop = trimmed_ws(QStringView(part).first(colon)).toLower();
        const QString value = trimmed_ws(QStringView(part).sliced(colon + 1));
        if (value.isEmpty())
            continue;
        // The shorthand sets the top from the first word and the bottom from the third, or from
        // the first when there are fewer than three: 'margin:0 0 8pt' gives top 0 and bottom 8pt,
        // while 'margin:12pt 0' gives 12pt for both.
        if (prop == u"margin") {
            const QStringList words = split_ws(value);
            decls.set(QStringLiteral("margin-top"), words.front());
            decls.set(QStringLiteral("margin-bottom"), words.size() >= 3 ? words[2] : words.front());
        } else if (kept_spacing_props().contains(prop)) {
            decls.set(prop, value);
        }
    }
    return decls;
}

detail::TagScanner::NameTest spaced_tag_names()
{
    // The tags that receive inline spacing; style_rule_pruning also uses this list when it strips
    // rule spacing from the same tags.
    return names_in({"p", "li", "hr", "h1", "h2", "h3", "h4", "h5", "h6"});
}

QString word_spacing_for_qt(const QString &html)
{
    // Rules are read from the original HTML, but the rewrite scans moved, which the cache keys
    // point into, so moved must outlive rewritten.
    const Rules rules = spacing_rules(html);
    const QString moved = move_rule_div_spacing(html, rules);

    static const TagScanner::NameTest spaced = spaced_tag_names();
    static const TagScanner::NameTest lists = names_in({"ul", "ol"});
    TagScanner tags(
        moved, [](QStringView name) { return spaced(name) || lists(name); }, false);
    // Each distinct tag is rewritten once: Word repeats a few paragraph classes and styles.
    QHash<std::pair<QStringView, QStringView>, QString> rewritten; // by name as written and attributes
    QString out;
    out.reserve(moved.size());
    qsizetype pos = 0;
    while (const std::optional<Tag> tag = tags.next(pos)) {
        const std::pair key(tag->name, tag->attrs);
        auto found = rewritten.constFind(key);
        if (found == rewritten.cend()) {
            const QString name = tag->name.toString();
            StyleAttr style = find_style_attr(tag->attrs);
            // The import collapses a list's margins (12 px by default) into those of its first and
            // last item, where they would read back as spacing the items never had.
            const QString css = lists(tag->name)
                ? QStringLiteral("margin-top:0px;margin-bottom:0px;")
                : encoded_spacing(element_decls(rules, name.toLower(), tag->attrs, style));
            // Office's own declarations are read above; the import has no use for them.
            style.text = without_office_declarations(style.text);
            // The cached tag keeps its name as written and joins the encoded spacing with what
            // remains of its inline style through with_style.
            found = rewritten.insert(key, u'<' + name + with_style(tag->attrs, css, style) + u'>');
        }
        out += QStringView(moved).sliced(pos, tag->begin - pos);
        out += *found;
        pos = tag->end;
    }
    out += QStringView(moved).sliced(pos);
    return out;
}

std::optional<QJsonObject> measured_para_spec(const QTextBlockFormat &fmt)
{
    // A block the import made up on its own has single height: no rewritten tag, no spec.
    if (fmt.lineHeightType() == LINE_SINGLE)
        return std::nullopt;
    QJsonObject spec;
    // Margins and fixed line heights were written as hundredths of a point, so dividing by 100
    // gives points.
    spec.insert(QStringLiteral("before"), fmt.topMargin() / 100.0);
    spec.insert(QStringLiteral("after"), fmt.bottomMargin() / 100.0);
    spec.insert(QStringLiteral("auto_before"), fmt.topMargin() >= AUTO_SPACING_PX / 2.0);
    spec.insert(QStringLiteral("auto_after"), fmt.bottomMargin() >= AUTO_SPACING_PX / 2.0);
    if (fmt.lineHeightType() == LINE_PROPORTIONAL) {
        spec.insert(QStringLiteral("line"), fmt.lineHeight());
    } else {
        spec.insert(QStringLiteral("line_pt"), fmt.lineHeight() / 100.0);
        // A text indent above half a pixel is the 1px that encoded_spacing writes for an exact
        // line height.
        spec.insert(QStringLiteral("exact"), fmt.textIndent() > 0.5);
    }
    return glyphrun::clean_para_spec(QJsonValue(spec));
}

} // namespace shellview
