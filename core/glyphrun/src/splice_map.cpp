#include "splice_map.h"

#include "code_points.h"
#include "loose_values.h"
#include "units.h"

#include <algorithm>

namespace glyphrun::detail {

namespace {

// Length k: how long decode_runs makes the first cuts[k] code points of source.
// A cut inside a unit decodes the unit's base with the marks before the cut.
QList<qsizetype> decoded_prefix_lengths(QStringView source, const QList<qsizetype> &cuts)
{
    QList<qsizetype> order(cuts.size());
    for (qsizetype k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return cuts[a] < cuts[b]; });

    QList<qsizetype> lengths(cuts.size());
    qsizetype next = 0, decoded = 0;
    for_each_unit(source, [&](const Unit &unit) {
        for (; next < order.size() && cuts[order[next]] <= unit.index; ++next)
            lengths[order[next]] = decoded;
        // A cut between the base and its last mark sees the base with the marks before it.
        qsizetype seen = 0, marks_end = 0;
        for (; next < order.size(); ++next) {
            const qsizetype taken = cuts[order[next]] - unit.index - 1;
            while (seen < taken && marks_end < unit.marks.size()) {
                next_code_point(unit.marks, marks_end);
                ++seen;
            }
            if (seen < taken || marks_end == unit.marks.size())
                break; // the cut lies after the whole unit
            Unit part = unit;
            part.marks = unit.marks.first(marks_end);
            lengths[order[next]] = decoded + decoded_size(part);
        }
        decoded += decoded_size(unit);
    });
    for (; next < order.size(); ++next)
        lengths[order[next]] = decoded;
    return lengths;
}

// The run item with new positions and its own value. Copying the item and replacing its
// positions shares the value's storage instead of converting it again.
QJsonValue with_positions(const QJsonArray &fields, qint64 start, qint64 end)
{
    QJsonArray moved = fields;
    moved.replace(0, start);
    moved.replace(1, end);
    return moved;
}

} // namespace

SpliceMap::SpliceMap(QStringView source, const QList<Splice> &splices)
{
    QList<qsizetype> cuts;
    cuts.reserve(2 * splices.size());
    for (const Splice &splice : splices)
        cuts << splice.start << splice.end;
    decoded_ = decoded_prefix_lengths(source, cuts);

    // Sums of the length changes, known up to the first sum that overflows.
    const qsizetype count = splices.size();
    grown_ = QList<qint64>(count + 1, 0);
    known_ = count;
    for (qsizetype k = 0; k < count && known_ == count; ++k) {
        qint64 change = 0;
        if (__builtin_sub_overflow(qint64(splices[k].new_len), decoded_[2 * k + 1] - decoded_[2 * k], &change)
            || __builtin_add_overflow(grown_[k], change, &grown_[k + 1]))
            known_ = k;
    }
    for (qsizetype k = 1; k < 2 * count; ++k)
        ordered_ = ordered_ && decoded_[k - 1] <= decoded_[k];
}

std::optional<qint64> SpliceMap::operator()(qint64 p) const
{
    const qsizetype count = grown_.size() - 1;
    qsizetype k = 0;
    if (ordered_) {
        // The splices that the position lies wholly after form a prefix: find its end.
        qsizetype low = 0, high = count;
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            if (p > decoded_[2 * mid] && p >= decoded_[2 * mid + 1])
                low = mid + 1;
            else
                high = mid;
        }
        k = low;
    } else {
        while (k < count && p > decoded_[2 * k] && p >= decoded_[2 * k + 1])
            ++k;
    }
    if (k > known_)
        return std::nullopt;
    if (k < count && p > decoded_[2 * k])
        p = decoded_[2 * k];
    qint64 moved = 0;
    if (__builtin_add_overflow(p, grown_[k], &moved))
        return std::nullopt;
    return moved;
}

std::optional<QList<QJsonArray>> move_run_lists(const QList<QJsonArray> &run_lists, const QList<SpliceMap> &rounds)
{
    QList<QJsonArray> out;
    out.reserve(run_lists.size());
    for (const QJsonArray &list : run_lists) {
        if (list.isEmpty()) {
            out.append(list);
            continue;
        }
        QJsonArray moved;
        for (const QJsonValue item : list) {
            const std::optional<RunPositions> at = run_positions(item);
            if (!at)
                return std::nullopt;
            qint64 from = at->start, to = at->end;
            bool touched = false;
            for (const SpliceMap &round : rounds) {
                const std::optional<qint64> new_from = round(from);
                const std::optional<qint64> new_to = new_from ? round(to) : std::nullopt;
                if (new_to) {
                    from = *new_from;
                    to = *new_to;
                    touched = true;
                }
            }
            moved.append(touched ? with_positions(item.toArray(), from, to) : item);
        }
        out.append(moved);
    }
    return out;
}

} // namespace glyphrun::detail
