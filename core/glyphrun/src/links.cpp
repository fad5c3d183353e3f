#include <glyphrun/links.h>

#include <glyphrun/codec.h>
#include <glyphrun/runs.h>
#include <glyphrun/unicode_space.h>

#include "units.h"
#include "utf16_index.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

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

// A code point of an emoji as the editor shows it: a pictograph or symbol, or a part of an emoji
// sequence (joiner, variation selector, skin tone, keycap, flag tag).
bool is_emoji_part(char32_t c)
{
    return QChar::category(c) == QChar::Symbol_Other || c == 0x200D || c == 0xFE0E || c == 0xFE0F || c == 0x20E3
        || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || c == 0x203C || c == 0x2049
        || c == 0x3030 || c == 0x303D;
}

// True when the code points of plain from up to to are all emoji, and there is at least one; a
// keycap's digit, "#" or "*" counts when an emoji sequence part follows it.
bool only_emoji_between(const QList<uint> &plain, qsizetype from, qsizetype to)
{
    if (from >= to || to > plain.size())
        return false;
    for (qsizetype i = from; i < to; ++i) {
        const char32_t c = plain[i];
        const bool keycap_base = (c == '#' || c == '*' || (c >= '0' && c <= '9')) && i + 1 < to
            && (plain[i + 1] == 0xFE0F || plain[i + 1] == 0x20E3);
        if (!keycap_base && !is_emoji_part(c))
            return false;
    }
    return true;
}

// The editor stores a link in pieces wherever the format changes inside it, and leaves out the
// emoji pictures inside it: pieces of one href that touch, overlap or stand apart by nothing
// but emoji become one link.
QList<LinkRun> merged_links(QList<LinkRun> links, const QString &plain)
{
    std::sort(links.begin(), links.end(), [](const LinkRun &a, const LinkRun &b) {
        return std::tie(a.start, a.end, a.value) < std::tie(b.start, b.end, b.value);
    });
    std::optional<QList<uint>> code_points; // only when a gap has to be looked at
    const auto joins = [&](const LinkRun &last, const LinkRun &link) {
        if (last.value != link.value)
            return false;
        if (link.start <= last.end)
            return true;
        if (!code_points)
            code_points = plain.toUcs4();
        return only_emoji_between(*code_points, last.end, link.start);
    };
    QList<LinkRun> merged;
    for (const LinkRun &link : links) {
        if (!merged.isEmpty() && joins(merged.last(), link))
            merged.last().end = std::max(merged.last().end, link.end);
        else
            merged.append(link);
    }
    return merged;
}

// Where the links' ends stand as UTF-16 indexes, in the plain text and in the encoded text it
// was decoded from: found in one pass over each, for these few positions only.
class LinkEnds {
public:
    LinkEnds(const QList<LinkRun> &links, QStringView encoded, QStringView plain)
    {
        for (const LinkRun &link : links) {
            positions_.push_back(link.start);
            positions_.push_back(link.end);
        }
        std::sort(positions_.begin(), positions_.end());
        positions_.erase(std::unique(positions_.begin(), positions_.end()), positions_.end());

        detail::ForwardUtf16Index plain_index(plain);
        for (const qsizetype position : positions_)
            in_plain_.push_back(plain_index(position));

        // The code point of the encoded text where the unit holding each position starts; the
        // end of the text for a position past the last unit. Then its UTF-16 index.
        detail::ForwardUtf16Index encoded_index(encoded);
        size_t next = 0;
        qsizetype decoded = 0;
        detail::for_each_unit(encoded, [&](const detail::Unit &unit) {
            decoded += detail::decoded_size(unit);
            for (; next < positions_.size() && positions_[next] < decoded; ++next)
                in_encoded_.push_back(encoded_index(unit.index));
        });
        for (; next < positions_.size(); ++next)
            in_encoded_.push_back(encoded.size());
    }

    qsizetype in_plain(qsizetype position) const { return in_plain_[slot(position)]; }
    qsizetype in_encoded(qsizetype position) const { return in_encoded_[slot(position)]; }

private:
    size_t slot(qsizetype position) const
    {
        return size_t(std::lower_bound(positions_.begin(), positions_.end(), position) - positions_.begin());
    }

    std::vector<qsizetype> positions_;  // increasing
    std::vector<qsizetype> in_plain_;
    std::vector<qsizetype> in_encoded_;
};

} // namespace

QString inline_link_urls(const QString &encoded_text, const QJsonArray &link_runs, bool bare_urls)
{
    if (link_runs.isEmpty())
        return encoded_text;
    return inline_link_urls(encoded_text, decode_runs(encoded_text).plain, link_runs, bare_urls);
}

QString inline_link_urls(const QString &encoded_text, const QString &plain, const QJsonArray &link_runs,
                         bool bare_urls)
{
    if (link_runs.isEmpty())
        return encoded_text;
    QList<LinkRun> links = merged_links(valid_link_runs(link_runs, detail::code_point_count(plain)), plain);
    if (links.isEmpty())
        return encoded_text;

    const LinkEnds ends(links, encoded_text, plain);
    const auto plain_at = [&](qsizetype plain_pos) { return ends.in_plain(plain_pos); };
    const auto encoded_at = [&](qsizetype plain_pos) { return ends.in_encoded(plain_pos); };
    const auto plain_slice = [&](qsizetype start, qsizetype end) {
        return plain.mid(plain_at(start), plain_at(end) - plain_at(start));
    };

    // From the last link backwards: a link changes the text only from its own start on, and
    // every link still to come ends at or before it. Links that end together keep their order,
    // so the address of the later-starting one stands nearer to the text.
    std::stable_sort(links.begin(), links.end(),
                     [](const LinkRun &a, const LinkRun &b) { return a.end > b.end; });
    QString out = encoded_text;
    // From this plain position on, out holds the decoded text a bare link was written as, so
    // positions there are found in plain; before it, out is still the encoded text.
    qsizetype decoded_from = std::numeric_limits<qsizetype>::max();
    const auto out_at = [&](qsizetype plain_pos) {
        if (plain_pos < decoded_from)
            return encoded_at(plain_pos);
        return encoded_at(decoded_from) + plain_at(plain_pos) - plain_at(decoded_from);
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
