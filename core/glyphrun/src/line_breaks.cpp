#include "code_points.h"
#include "loose_values.h"
#include "spaced_lines.h"
#include "splice_map.h"
#include "units.h"

#include <glyphrun/codec.h>
#include <glyphrun/line_breaks.h>
#include <glyphrun/positions.h>
#include <glyphrun/separators.h>
#include <glyphrun/unicode_space.h>

#include <algorithm>

namespace glyphrun {

using detail::Splice;

namespace {

constexpr char16_t NBSP = 0xA0;
constexpr char16_t LINE_SEPARATOR = 0x2028;
constexpr QStringView NBSP_BEFORE_BREAK = u"\u00a0\n";

// Nothing but white space, and no soft break: a line holding only U+2028 shows a break.
bool is_blank(QStringView line)
{
    for (QChar c : line)
        if (c == LINE_SEPARATOR || !is_unicode_space(c.unicode()))
            return false;
    return true;
}

// Appends n times U+00A0 U+2028.
void append_pairs(QString &out, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k)
        out += u"\u00a0\u2028";
}

// Runs of U+00A0 that end a line after other text are cut; each becomes the strip
// (start, end, 1), in code points, over the line's no-break spaces and its "\n".
QString cut_trailing_nbsp(const QString &text, QList<Splice> &strips)
{
    QString out;
    qsizetype copied = 0, points = 0; // text before `copied` is done; `points` code points long
    for (qsizetype at = text.indexOf(NBSP_BEFORE_BREAK); at >= 0; at = text.indexOf(NBSP_BEFORE_BREAK, at + 2)) {
        qsizetype first = at;
        while (first > 0 && text[first - 1] == NBSP)
            --first;
        if (first == 0 || text[first - 1] == LINE_SEPARATOR || text[first - 1] == u'\n')
            continue;
        if (out.isEmpty())
            out.reserve(text.size());
        const QStringView kept = QStringView(text).sliced(copied, first - copied);
        points += detail::code_point_count(kept);
        strips.append({points, points + (at + 2 - first), 1});
        points += at + 2 - first;
        out += kept;
        out += u'\n';
        copied = at + 2;
    }
    if (strips.isEmpty())
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

// Decoding keeps "•", U+2500 and decimal digits (styled digits become ASCII ones) and makes
// none of them from anything else, and it skips underline marks at the start of a line: a
// line that starts otherwise can be neither a list line nor a separator line once decoded.
bool may_decode_to_list_or_rule(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == QChar(UL))
        ++i;
    if (i == line.size())
        return false;
    const char32_t first = detail::next_code_point(line, i);
    return first == 0x2022 || first == 0x2500 || QChar::isDigit(first);
}

bool decodes_to_list_or_rule(QStringView line)
{
    if (!may_decode_to_list_or_rule(line))
        return false;
    const QString plain = detail::decoded_plain(line);
    return is_list_line(plain) || is_separator_line(plain);
}

// Enter between two ordinary lines becomes a soft break; it stays a paragraph break next
// to a list line, a separator line or a line with paragraph spacing.
QString enter_as_soft_break(const QString &text, const QList<bool> &spaced)
{
    if (!ENTER_AS_SOFT_BREAK || !text.contains(u'\n'))
        return text;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<bool> own_para(lines.size());
    std::transform(lines.cbegin(), lines.cend(), own_para.begin(), decodes_to_list_or_rule);
    QString out = text;
    qsizetype at = lines[0].size(); // the "\n" after line k
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        const bool paragraph = own_para[k] || own_para[k + 1] || spaced.value(k) || spaced.value(k + 1);
        if (!paragraph)
            out[at] = QChar(LINE_SEPARATOR);
        at += 1 + lines[k + 1].size();
    }
    return out;
}

} // namespace

std::optional<SnippetBody> protect_line_breaks_ex(const SnippetBody &body, bool enter_as_soft,
                                                  const QList<bool> &spaced_flags)
{
    const QString &text = body.encoded_text;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    const qsizetype n = lines.size();
    if (n < 2)
        return body;

    const QList<bool> spaced =
        spaced_flags.size() == n ? spaced_flags : detail::spaced_line_flags(lines, body.para_runs);
    QList<bool> own_para(n), blank(n);
    QList<qsizetype> line_pos(n), line_len(n);
    qsizetype pos = 0;
    for (qsizetype k = 0; k < n; ++k) {
        own_para[k] = is_list_line(lines[k]) || is_separator_line(lines[k]) || spaced[k];
        blank[k] = is_blank(lines[k]);
        line_pos[k] = pos;
        line_len[k] = detail::code_point_count(lines[k]);
        pos += line_len[k] + 1;
    }

    // Runs of blank lines become gaps of no-break spaces and soft breaks.
    QString out;
    out.reserve(text.size() + 2 * n);
    out += lines[0];
    QList<bool> kept;
    kept.reserve(n);
    kept.append(spaced[0]);
    QList<Splice> splices;
    for (qsizetype i = 0; i < n - 1;) {
        const qsizetype nxt = i + 1;
        if (own_para[i] || own_para[nxt] || !blank[nxt]) {
            out += u'\n';
            out += lines[nxt];
            kept.append(spaced[nxt]);
            i = nxt;
            continue;
        }
        qsizetype j = nxt;
        while (j < n - 1 && blank[j] && !own_para[j + 1])
            ++j;
        const qsizetype line_end = line_pos[i] + line_len[i];
        if (j < n - 1 && blank[j] && own_para[j + 1]) {
            // The break before a line that keeps its own paragraph stays. The gap is U+00A0,
            // then (U+2028 U+00A0) j - i times.
            const qsizetype gap = 2 * (j - i) + 1;
            splices.append({line_end, line_pos[j], gap});
            splices.append({line_pos[j], line_pos[j] + line_len[j], 0});
            append_pairs(out, j - i + 1);
            out.chop(1);
            out += u'\n';
            out += lines[j + 1];
            kept.append(spaced[j + 1]);
            i = j + 1;
        } else {
            const qsizetype count = j - i + (blank[j] ? 1 : 0);
            splices.append({line_end, line_pos[j], 2 * count});
            append_pairs(out, count);
            out += lines[j];
            i = j;
        }
    }
    if (splices.isEmpty())
        out = text;

    QList<Splice> strips;
    const QString cut = cut_trailing_nbsp(out, strips);

    // The run lists move through both rounds of changes at once.
    SnippetBody result = body;
    result.encoded_text = cut;
    const QList<QJsonArray> lists{body.font_runs, body.size_runs, body.link_runs, body.para_runs};
    const bool any_runs = std::any_of(lists.cbegin(), lists.cend(), [](const QJsonArray &l) { return !l.isEmpty(); });
    if (any_runs && (!splices.isEmpty() || !strips.isEmpty())) {
        QList<detail::SpliceMap> rounds;
        if (!splices.isEmpty())
            rounds.append(detail::SpliceMap(text, splices));
        if (!strips.isEmpty())
            rounds.append(detail::SpliceMap(out, strips));
        const std::optional<QList<QJsonArray>> moved = detail::move_run_lists(lists, rounds);
        if (!moved)
            return std::nullopt;
        result = {cut, (*moved)[0], (*moved)[1], (*moved)[2], (*moved)[3]};
    }

    if (enter_as_soft)
        result.encoded_text = enter_as_soft_break(result.encoded_text, kept);
    return result;
}

std::optional<SnippetBody> protect_line_breaks(const QString &text, const QJsonArray &font_runs,
                                               const QJsonArray &size_runs, const QJsonArray &link_runs,
                                               bool enter_as_soft)
{
    return protect_line_breaks_ex({text, font_runs, size_runs, link_runs, {}}, enter_as_soft);
}

SnippetBody with_well_formed_runs(const SnippetBody &body)
{
    const auto well_formed = [](const QJsonArray &runs) {
        QJsonArray kept;
        for (const QJsonValue item : runs)
            if (detail::run_positions(item))
                kept.append(item);
        return kept;
    };
    return {body.encoded_text, well_formed(body.font_runs), well_formed(body.size_runs), well_formed(body.link_runs),
            well_formed(body.para_runs)};
}

} // namespace glyphrun
