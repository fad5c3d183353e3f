#include <glyphrun/positions.h>

#include <glyphrun/alphabet.h>
#include <glyphrun/codec.h>
#include <glyphrun/runs.h>

#include "code_points.h"
#include "loose_values.h"
#include "units.h"

#include <algorithm>
#include <optional>

namespace glyphrun {

namespace {

constexpr QStringView BULLET_PREFIX = u"\u2022 ";

// decoded_prefix[k]: the length of decode_runs of the first cuts[k] code points of source.
// A cut inside a unit decodes the unit's base with the marks before the cut.
QList<qsizetype> decoded_prefix_lengths(QStringView source, const QList<qsizetype> &cuts)
{
    QList<qsizetype> order(cuts.size());
    for (qsizetype k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return cuts[a] < cuts[b]; });

    QList<qsizetype> lengths(cuts.size());
    qsizetype next = 0, decoded = 0;
    detail::for_each_unit(source, [&](const detail::Unit &unit) {
        for (; next < order.size() && cuts[order[next]] <= unit.index; ++next)
            lengths[order[next]] = decoded;
        // A cut between the base and its last mark sees the base with the marks before it.
        qsizetype seen = 0, marks_end = 0;
        for (; next < order.size(); ++next) {
            const qsizetype taken = cuts[order[next]] - unit.index - 1;
            while (seen < taken && marks_end < unit.marks.size()) {
                detail::next_code_point(unit.marks, marks_end);
                ++seen;
            }
            if (seen < taken || marks_end == unit.marks.size())
                break;  // the cut lies after the whole unit
            detail::Unit part = unit;
            part.marks = unit.marks.first(marks_end);
            lengths[order[next]] = decoded + detail::decoded_size(part);
        }
        decoded += detail::decoded_size(unit);
    });
    for (; next < order.size(); ++next)
        lengths[order[next]] = decoded;
    return lengths;
}

} // namespace

qsizetype qt_offset(QStringView s, qsizetype py_index)
{
    qsizetype i = 0, points = 0;
    while (points < py_index && i < s.size()) {
        detail::next_code_point(s, i);
        ++points;
    }
    return i + (py_index - points);
}

bool line_has_formatting(QStringView line)
{
    for (qsizetype i = 0; i < line.size();) {
        const char32_t c = detail::next_code_point(line, i);
        const CharState state = char_state(c);
        if (c == UL || state.bold || state.italic)
            return true;
    }
    return false;
}

QString pad_formatted_line_ends(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        if (!lines[k].isEmpty() && line_has_formatting(lines[k]))
            lines[k] += u' ';
    return lines.join(u'\n');
}

bool is_list_line(QStringView line)
{
    return line.startsWith(BULLET_PREFIX)
        || NUM_PREFIX_RE.match(line, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
               .hasMatch();
}

QList<bool> spaced_lines(const QStringList &lines, const QJsonValue &para_runs)
{
    QList<bool> flags(lines.size(), false);
    if (!para_runs.isArray() || para_runs.toArray().isEmpty())
        return flags;
    QList<qsizetype> starts;
    qsizetype pos = 0;
    for (const QString &line : lines) {
        starts.append(pos);
        pos += detail::decoded_length(line) + 1;
    }
    const qsizetype total = std::max<qsizetype>(pos - 1, 0);
    // Line starts ascend: each spaced run flags the lines that start inside it.
    for (const ParaRun &run : valid_para_runs(para_runs, total)) {
        if (!clean_para_spec(QJsonValue(run.value)))
            continue;
        for (auto line = std::lower_bound(starts.cbegin(), starts.cend(), run.start);
             line != starts.cend() && *line < run.end; ++line)
            flags[line - starts.cbegin()] = true;
    }
    return flags;
}

QList<QJsonArray> shift_runs(const QString &source, const QList<Splice> &splices, const QList<QJsonArray> &run_lists)
{
    if (std::all_of(run_lists.cbegin(), run_lists.cend(), [](const QJsonArray &list) { return list.isEmpty(); }))
        return run_lists;

    QList<qsizetype> cuts;
    for (const Splice &splice : splices)
        cuts << splice.start << splice.end;
    const QList<qsizetype> decoded = decoded_prefix_lengths(source, cuts);

    // Splice k in decoded coordinates is (decoded[2k], decoded[2k + 1]); grown[k] is the sum of
    // the length changes of the splices before it, known up to the first sum that overflows.
    const qsizetype count = splices.size();
    QList<qint64> grown(count + 1, 0);
    qsizetype known = count;
    for (qsizetype k = 0; k < count && known == count; ++k) {
        qint64 change = 0;
        if (__builtin_sub_overflow(qint64(splices[k].new_len), decoded[2 * k + 1] - decoded[2 * k], &change)
            || __builtin_add_overflow(grown[k], change, &grown[k + 1]))
            known = k;
    }
    bool ordered = true;
    for (qsizetype k = 1; k < 2 * count; ++k)
        ordered = ordered && decoded[k - 1] <= decoded[k];

    // Moves one decoded position: a position at or before a splice's start stays before it, one at
    // its end moves with the text after it, one inside lands on its start.
    const auto remap = [&](qint64 p) -> std::optional<qint64> {
        qsizetype k = 0;
        if (ordered) {
            // The splices that the position lies wholly after form a prefix: find its end.
            qsizetype low = 0, high = count;
            while (low < high) {
                const qsizetype mid = (low + high) / 2;
                if (p > decoded[2 * mid] && p >= decoded[2 * mid + 1])
                    low = mid + 1;
                else
                    high = mid;
            }
            k = low;
        } else {
            while (k < count && p > decoded[2 * k] && p >= decoded[2 * k + 1])
                ++k;
        }
        if (k > known)
            return std::nullopt;
        if (k < count && p > decoded[2 * k])
            p = decoded[2 * k];
        qint64 moved = 0;
        if (__builtin_add_overflow(p, grown[k], &moved))
            return std::nullopt;
        return moved;
    };

    QList<QJsonArray> out;
    for (const QJsonArray &list : run_lists) {
        if (list.isEmpty()) {
            out.append(list);
            continue;
        }
        QJsonArray moved;
        for (const QJsonValue item : list) {
            const QJsonArray fields = item.toArray();
            const std::optional<qint64> start = item.isArray() && fields.size() == 3 ? detail::integer_of(fields[0])
                                                                                     : std::nullopt;
            const std::optional<qint64> end = start ? detail::integer_of(fields[1]) : std::nullopt;
            const std::optional<qint64> new_start = end ? remap(*start) : std::nullopt;
            const std::optional<qint64> new_end = new_start ? remap(*end) : std::nullopt;
            if (new_end)
                moved.append(QJsonArray{*new_start, *new_end, fields[2]});
            else
                moved.append(item);  // not a run: passed on as it came
        }
        out.append(moved);
    }
    return out;
}

} // namespace glyphrun
