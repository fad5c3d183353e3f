/*
 * Rewrites the CSS inside each style element so that Qt's import is not given declarations it
 * drops or overrides. without_unused_style_declarations hands each style element's content to
 * pruned_css. pruned_css walks the rules with for_each_css_rule and copies the text between
 * rewritten rules unchanged. A rewritten rule's selector list is split into selectors for spaced
 * tags (only when spacing_inline) and all others, and each group gets a body filtered by
 * kept_declarations, which splits at top-level semicolons. without_office_declarations applies the
 * same filter to a single style attribute.
 */
#include "paste/style_rule_pruning.h"

#include "common/html_scan.h"
#include "paste/word_spacing.h"

#include <QRegularExpression>

#include <optional>

namespace shellview {

using namespace detail;

namespace {

// The declarations of a rule body at their ";" outside quotes and parentheses, as written.
QList<QStringView> declarations_of(QStringView body)
{
    QList<QStringView> out;
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    // A quote closes only on the same character, and semicolons inside quotes or parentheses do
    // not split: 'a:1;b:url(x;y)' gives 'a:1' and 'b:url(x;y)'.
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A stray ')' is clamped at zero so that later semicolons still split.
            depth = std::max(depth - 1, 0);
        } else if (c == u';' && depth == 0) {
            out << body.sliced(start, i - start);
            start = i + 1;
        }
    }
    // The text after the last ';' is always added, even when empty; kept_declarations skips blank
    // parts.
    out << body.sliced(start);
    return out;
}

QString property_of(QStringView declaration)
{
    const qsizetype colon = declaration.indexOf(u':');
    // A declaration without a colon gives an empty property, which neither drop test names, so it
    // is kept as written.
    return colon < 0 ? QString() : trimmed_ws(declaration.first(colon)).toLower();
}

bool unknown_to_qt(const QString &property)
{
    return property.startsWith(u"mso-") || property == u"page";
}

bool is_spacing(const QString &property)
{
    return property == u"margin" || property.startsWith(u"margin-") || property == u"line-height";
}

// A selector that only ever matches a tag the spacing is written on: the tag, then classes.
bool is_spaced_tag_selector(const QString &selector)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([a-z0-9]+)(\.[\w-]+)*)")),
        QRegularExpression::UseUnicodePropertiesOption);
    static const TagScanner::NameTest spaced = spaced_tag_names();
    const QRegularExpressionMatch m = form.match(selector);
    // Only the tag before the classes is tested against spaced_tag_names, so 'p.msonormal'
    // qualifies and '.x' or 'p span' do not; the caller lower-cases the selector first.
    return m.hasMatch() && spaced(m.capturedView(1));
}

// The body without the declarations whose property drop() names, or nothing when it drops none.
std::optional<QString> kept_declarations(QStringView body, bool (*drop)(const QString &property))
{
    QStringList kept;
    bool dropped = false;
    for (const QStringView declaration : declarations_of(body)) {
        if (drop(property_of(declaration)))
            dropped = true;
        else if (!trimmed_ws(declaration).isEmpty())
            kept << declaration.toString();
    }
    // The kept declarations are joined without the dropped ones or blank parts, so
    // 'mso-x:1;color:red;' becomes 'color:red'; with nothing dropped the caller keeps the original
    // body.
    return dropped ? std::optional(kept.join(u';')) : std::nullopt;
}

bool unknown_or_spacing(const QString &property)
{
    return unknown_to_qt(property) || is_spacing(property);
}

void append_rule(QString &css, const QStringList &selectors, const QString &body)
{
    // A group with no selectors or no declarations left is not written, which is how an emptied
    // rule disappears.
    if (selectors.isEmpty() || trimmed_ws(body).isEmpty())
        return;
    css += selectors.join(QStringLiteral(", ")) + QStringLiteral(" {") + body + u'}';
}

QString pruned_css(QStringView css, bool spacing_inline)
{
    QString out;
    qsizetype copied = 0;
    for_each_css_rule(css, [&](QStringView selector_text, QStringView body) {
        const QString selectors = trimmed_ws(without_css_comments(selector_text.toString()));
        if (selectors.startsWith(u'@'))
            return; // at-rules stay as written
        QStringList spaced_tags;
        QStringList others;
        for (const QStringView selector : QStringView(selectors).split(u',')) {
            const QString trimmed = trimmed_ws(selector);
            if (trimmed.isEmpty())
                return; // not a selector list this rewrite understands: left alone
            (spacing_inline && is_spaced_tag_selector(trimmed.toLower()) ? spaced_tags : others) << trimmed;
        }
        const std::optional<QString> for_others = kept_declarations(body, unknown_to_qt);
        const std::optional<QString> for_spaced_tags = kept_declarations(body, unknown_or_spacing);
        // The rule is rewritten only when its other selectors lose Office declarations, or when
        // spaced selectors exist and lose Office or spacing declarations.
        if (!for_others && (spaced_tags.isEmpty() || !for_spaced_tags))
            return; // nothing to drop: the rule stays as written
        // Offsets come from pointer differences, which hold because selector_text and body are
        // views into css; the text since the last rewrite is copied verbatim.
        const qsizetype rule_start = selector_text.data() - css.data();
        out += css.sliced(copied, rule_start - copied);
        append_rule(out, others, for_others.value_or(body.toString()));
        append_rule(out, spaced_tags, for_spaced_tags.value_or(body.toString()));
        // The +1 steps over the '}' that ends the body, so the next copy starts after it.
        copied = body.data() + body.size() + 1 - css.data(); // after the "}"
    });
    out += css.sliced(copied);
    return out;
}

} // namespace

QString without_office_declarations(const QString &css)
{
    // A case-insensitive substring check skips the split when neither marker occurs anywhere.
    if (!css.contains(QStringLiteral("mso-"), Qt::CaseInsensitive)
        && !css.contains(QStringLiteral("page"), Qt::CaseInsensitive))
        return css;
    // With an open quote the split could run to the end of the text, so the attribute is returned
    // unchanged.
    return quotes_balanced(css) ? kept_declarations(css, unknown_to_qt).value_or(css) : css;
}

QString without_unused_style_declarations(const QString &html, bool spacing_inline)
{
    // Each element is rebuilt from its start tag as written, the pruned content and a lower-case
    // '</style>'.
    TagScanner styles(html, names_in({"style"}), false);
    return replace_elements(html, styles, QStringLiteral("</style>"), [&](const Tag &tag, QStringView content) {
        return html.sliced(tag.begin, tag.end - tag.begin) + pruned_css(content, spacing_inline)
            + QStringLiteral("</style>");
    });
}

} // namespace shellview
