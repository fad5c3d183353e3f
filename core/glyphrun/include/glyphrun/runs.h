#pragma once
// The gate in front of stored run lists and paragraph specs, which may come from older
// files or hand edits: malformed items are dropped silently, nothing is guessed or clamped.
// Plus the two rules every consumer applies to fonts and sizes.

#include <glyphrun/glyphrun_export.h>
#include <glyphrun/types.h>

#include <QFlags>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace glyphrun {

// The spacing, in points, that Word's automatic paragraph space stands for.
inline constexpr double AUTO_SPACING_PT = 14.0;

// The kinds a stored run value may be required to have.
enum class ValueKind { Text = 0x1, Integer = 0x2, Real = 0x4, Map = 0x8, Number = Integer | Real };
Q_DECLARE_FLAGS(ValueKinds, ValueKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(ValueKinds)

// A validated run whose value is kept as stored (an integer size stays an integer).
using StoredRun = Run<QJsonValue>;

// The items of a stored run list that are arrays of exactly three elements (start, end,
// value) with integer offsets, 0 <= start < end <= text_len, and a value of one of the
// given kinds, as new records in stored order. Anything that is not an array gives no runs.
// A boolean is never a number. Offsets must be integers: a real such as 2.5 is dropped,
// while a whole number written as 3.0 counts as 3, because QJsonValue keeps whole numbers
// as integers. Numbers that are not finite (NaN, infinity) are dropped as values too.
GLYPHRUN_EXPORT QList<StoredRun> valid_runs(const QJsonValue &runs, qsizetype text_len, ValueKinds kinds);
GLYPHRUN_EXPORT QList<StoredRun> valid_runs(const QJsonArray &runs, qsizetype text_len, ValueKinds kinds);
GLYPHRUN_EXPORT QList<StoredRun> valid_runs(const QVariant &runs, qsizetype text_len, ValueKinds kinds);

// The typed lists the callers use: families and hrefs are texts, sizes numbers, paragraph
// specs maps (still raw: clean them with clean_para_spec).
GLYPHRUN_EXPORT QList<FontRun> valid_font_runs(const QJsonValue &runs, qsizetype text_len);
GLYPHRUN_EXPORT QList<SizeRun> valid_size_runs(const QJsonValue &runs, qsizetype text_len);
GLYPHRUN_EXPORT QList<LinkRun> valid_link_runs(const QJsonValue &runs, qsizetype text_len);
GLYPHRUN_EXPORT QList<ParaRun> valid_para_runs(const QJsonValue &runs, qsizetype text_len);

// The stored form of typed runs: one [start, end, value] array per run, in order.
template <typename Value>
QJsonArray stored_runs(const QList<Run<Value>> &runs)
{
    QJsonArray out;
    for (const auto &run : runs)
        out.append(QJsonArray{run.start, run.end, QJsonValue(run.value)});
    return out;
}

// The canonical form of a raw paragraph spacing spec, or nothing when it carries no spacing.
// "before"/"after" in 0..1584 points (0.0 when missing or unusable; AUTO_SPACING_PT when
// "auto_before"/"auto_after" is exactly true), then "line_pt" in 1..1584 with "exact", or
// "line" in 10..1000 percent (100 dropped). Values are rounded to two decimals, ties to even.
GLYPHRUN_EXPORT std::optional<ParaSpec> clean_para_spec(const QJsonValue &spec);
GLYPHRUN_EXPORT std::optional<ParaSpec> clean_para_spec(const QVariant &spec);

// One cleaned spec (or nothing) per line of plain, lines split at "\n" only: the spec of the
// first valid run, in stored order, that covers the line's first position. A separator line
// without a spec takes the nearest spaced line above it, else the nearest one below.
GLYPHRUN_EXPORT QList<std::optional<ParaSpec>> line_para_specs(const QString &plain, const QJsonValue &para_runs);
// The same for runs already read with valid_para_runs against plain's length.
GLYPHRUN_EXPORT QList<std::optional<ParaSpec>> line_para_specs(const QString &plain, const QList<ParaRun> &para_runs);

// The half point at or below size, where a size less than 0.0005 below a half point counts as
// that half point, as Word keeps sizes: 10.8 gives 10.5, 10.9996 gives 11.0. A size that is not
// finite has no half point and comes back as it is; valid_size_runs never lets one through.
GLYPHRUN_EXPORT double snap_size(double size);

// True for internal font names that are never a user's choice: "MSFontService" anywhere
// (case-sensitive) or a leading "@".
GLYPHRUN_EXPORT bool looks_like_system_font(QStringView family);

// True for a point size that Word and the body editor take: above 0 and at most 999.
GLYPHRUN_EXPORT bool is_usable_point_size(double size);

} // namespace glyphrun
