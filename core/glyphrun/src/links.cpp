#include <glyphrun/links.h>

#include <glyphrun/codec.h>
#include <glyphrun/runs.h>
#include <glyphrun/unicode_space.h>

#include "utf16_index.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace glyphrun {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringView trimmed(QStringView text)
{
    const auto space_at = [&](qsizetype i) { return is_unicode_space(text[i].unicode()); };
    qsizetype from = 0, to = text.size();
    while (from < to && space_at(from))
        ++from;
    while (to > from && space_at(to - 1))
        --to;
    return text.mid(from, to - from);
}

QStringView without_trailing_slashes(QStringView text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// The form in which a link's text and its address are compared.
QString bare_url(QStringView url)
{
    static const QRegularExpression scheme(QStringLiteral("^(?:[a-z][a-z0-9+.-]*://|mailto:)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    QStringView rest = trimmed(url);
    const auto match = scheme.match(rest);
    if (match.hasMatch())
        rest = rest.mid(match.capturedLength());
    return without_trailing_slashes(rest).toString().toLower();
}

// The editor stores a link in pieces wherever the format changes inside it; pieces of one
// href that touch or overlap become one link.
QList<LinkRun> merged_links(QList<LinkRun> links)
{
    std::sort(links.begin(), links.end(), [](const LinkRun &a, const LinkRun &b) {
        return std::tie(a.start, a.end, a.value) < std::tie(b.start, b.end, b.value);
    });
    QList<LinkRun> merged;
    for (const LinkRun &link : links) {
        if (!merged.isEmpty() && merged.last().value == link.value && link.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, link.end);
        else
            merged.append(link);
    }
    return merged;
}

} // namespace

QString inline_link_urls(const QString &encoded_text, const QJsonArray &link_runs, bool bare_urls)
{
    if (link_runs.isEmpty())
        return encoded_text;
    const QString plain = decode_runs(encoded_text).plain;
    const QList<qsizetype> plain_at = detail::code_point_starts(plain);
    QList<LinkRun> links = merged_links(valid_link_runs(link_runs, plain_at.size() - 1));
    if (links.isEmpty())
        return encoded_text;

    // Offsets of the encoded text count code points; splicing needs UTF-16 indexes.
    const QList<qsizetype> offs = encoded_offsets(encoded_text);
    const QList<qsizetype> utf16_at = detail::code_point_starts(encoded_text);
    const auto encoded_at = [&](qsizetype plain_pos) { return utf16_at[offs[plain_pos]]; };
    const auto plain_slice = [&](qsizetype start, qsizetype end) {
        return plain.mid(plain_at[start], plain_at[end] - plain_at[start]);
    };

    // From the last link backwards: a link changes the text only from its own start on, and
    // every link still to come ends at or before it. Links that end together keep their order,
    // so the address of the later-starting one stands nearer to the text.
    std::stable_sort(links.begin(), links.end(),
                     [](const LinkRun &a, const LinkRun &b) { return a.end > b.end; });
    QString out = encoded_text;
    // From this plain position on, out holds the decoded text a bare link was written as, so
    // positions there are found in plain; before it, out is still the encoded text.
    qsizetype decoded_from = plain_at.size();
    const auto out_at = [&](qsizetype plain_pos) {
        if (plain_pos < decoded_from)
            return encoded_at(plain_pos);
        return encoded_at(decoded_from) + plain_at[plain_pos] - plain_at[decoded_from];
    };
    for (const LinkRun &link : std::as_const(links)) {
        const qsizetype to = out_at(link.end);
        const QString whole = plain_slice(link.start, link.end);
        const QStringView shown = trimmed(whole);
        if (bare_urls && bare_url(shown) == bare_url(link.value)) {
            const qsizetype from = out_at(link.start);
            out.replace(from, to - from, whole);
            decoded_from = std::min(decoded_from, link.start);
        } else if (shown != link.value && shown != without_trailing_slashes(link.value)) {
            out.insert(to, u" ("_s + link.value + u')');
        }
    }
    return out;
}

QString plain_line_breaks(const QString &text)
{
    static const QRegularExpression marked_break(QStringLiteral("([\\n\\x{2028}])\\x{0332}+"));
    QString out = text;
    out.replace(marked_break, QStringLiteral("\\1"));
    out.replace(QChar(0x2028), u'\n');
    return out;
}

QString strip_invisible(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return is_invisible(c.unicode()); });
    return out;
}

} // namespace glyphrun
