/*
 * Filters stored run lists, which are JSON arrays of [start, end, value] items measured in code
 * points, keeping only well-formed items that lie inside the text and converting their values to a
 * typed list. It also reduces paragraph spacing objects to a cleaned spec, and works out which
 * cleaned spec applies to each line of a plain text. The line mapping takes its runs from
 * valid_para_runs and cleans each one with clean_para_spec. A few small checks cover font sizes
 * and family names.
 */
#include "code_points.h"
#include "logging.h"
#include "loose_values.h"
#include "numbers.h"

#include <glyphrun/json_truth.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace glyphrun {

namespace {

// Strings match Text and objects match Map. Finite whole numbers match when any flag of Number is
// set, while fractional ones need Real. Non-finite numbers, booleans, nulls and arrays never
// match.
bool has_kind(const QJsonValue &value, ValueKinds kinds)
{
    switch (value.type()) {
    case QJsonValue::String: return kinds.testFlag(ValueKind::Text);
    case QJsonValue::Object: return kinds.testFlag(ValueKind::Map);
    case QJsonValue::Double:
        if (!detail::is_finite_number(value))
            return false;
        return detail::integer_of(value) ? kinds.testAnyFlags(ValueKind::Number) : kinds.testFlag(ValueKind::Real);
    default: return false;
    }
}

// The items of a stored run list that are well formed and lie inside the text, their values
// converted; every other item is dropped.
template <typename Value, typename Convert>
QList<Run<Value>> typed_runs(const QJsonValue &runs, qsizetype text_len, ValueKinds kinds, Convert convert)
{
    QList<Run<Value>> out;
    if (!runs.isArray())
        return out;
    const QJsonArray items = runs.toArray();
    out.reserve(items.size());
    for (const QJsonValue item : items) {
        const QJsonArray fields = item.toArray();
        const std::optional<detail::RunPositions> at = detail::run_positions(fields);
        // The end is exclusive, so with text_len 5 the item [0,5,x] is kept, while [3,3,x] (empty)
        // and [4,6,x] (past the text) are dropped.
        if (!at || at->start < 0 || at->end <= at->start || at->end > text_len)
            continue;
        const QJsonValue value = fields.at(2);
        if (!has_kind(value, kinds))
            continue;
        out.append({qsizetype(at->start), qsizetype(at->end), convert(value)});
    }
    // The dropped count is logged only when at least one item was skipped.
    if (out.size() < items.size())
        qCDebug(lc_glyphrun) << items.size() - out.size() << "stored run items dropped: malformed or outside the text";
    return out;
}

// A spec number in lo..hi (a not-a-number fails the test), rounded to two decimals.
std::optional<double> spec_number(const QJsonObject &spec, QLatin1StringView key, double lo, double hi)
{
    const QJsonValue value = spec.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!(lo <= d && d <= hi))
        return std::nullopt;
    return detail::round_decimals(d, 2);
}

} // namespace

QList<StoredRun> valid_runs(const QJsonValue &runs, qsizetype text_len, ValueKinds kinds)
{
    return typed_runs<QJsonValue>(runs, text_len, kinds, [](const QJsonValue &v) { return v; });
}

QList<StoredRun> valid_runs(const QJsonArray &runs, qsizetype text_len, ValueKinds kinds)
{
    return valid_runs(QJsonValue(runs), text_len, kinds);
}

QList<StoredRun> valid_runs(const QVariant &runs, qsizetype text_len, ValueKinds kinds)
{
    return valid_runs(QJsonValue::fromVariant(runs), text_len, kinds);
}

QList<FontRun> valid_font_runs(const QJsonValue &runs, qsizetype text_len)
{
    return typed_runs<QString>(runs, text_len, ValueKind::Text, [](const QJsonValue &v) { return v.toString(); });
}

QList<SizeRun> valid_size_runs(const QJsonValue &runs, qsizetype text_len)
{
    return typed_runs<double>(runs, text_len, ValueKind::Number, [](const QJsonValue &v) { return v.toDouble(); });
}

QList<LinkRun> valid_link_runs(const QJsonValue &runs, qsizetype text_len)
{
    return typed_runs<QString>(runs, text_len, ValueKind::Text, [](const QJsonValue &v) { return v.toString(); });
}

QList<ParaRun> valid_para_runs(const QJsonValue &runs, qsizetype text_len)
{
    return typed_runs<QJsonObject>(runs, text_len, ValueKind::Map, [](const QJsonValue &v) { return v.toObject(); });
}

std::optional<ParaSpec> clean_para_spec(const QJsonValue &spec)
{
    if (!spec.isObject())
        return std::nullopt;
    const QJsonObject raw = spec.toObject();
    ParaSpec out;
    // Both keys are always present: a missing, non-numeric or out-of-range value becomes 0.
    out.insert(QLatin1StringView("before"), spec_number(raw, QLatin1StringView("before"), 0, 1584).value_or(0.0));
    out.insert(QLatin1StringView("after"), spec_number(raw, QLatin1StringView("after"), 0, 1584).value_or(0.0));
    for (const auto &[side, flag] : {std::pair{"before", "auto_before"}, std::pair{"after", "auto_after"}}) {
        const QJsonValue set = raw.value(QLatin1StringView(flag));
        // Only a real JSON true counts, not a truthy number or string. It replaces that side's
        // number with AUTO_SPACING_PT and records the flag.
        if (set.isBool() && set.toBool()) {
            out.insert(QLatin1StringView(side), AUTO_SPACING_PT);
            out.insert(QLatin1StringView(flag), true);
        }
    }
    const std::optional<double> line_pt = spec_number(raw, QLatin1StringView("line_pt"), 1, 1584);
    const std::optional<double> line = spec_number(raw, QLatin1StringView("line"), 10, 1000);
    // line_pt wins over line, and "exact" is then stored as the truthiness of the raw value. A
    // line of exactly 100 is not stored.
    if (line_pt) {
        out.insert(QLatin1StringView("line_pt"), *line_pt);
        out.insert(QLatin1StringView("exact"), is_truthy(raw.value(QLatin1StringView("exact"))));
    } else if (line && *line != 100.0) {
        out.insert(QLatin1StringView("line"), *line);
    }
    // A spec with only zero before and after spacing has no effect and yields nothing. For
    // example, {"before": 2000, "line": 100} becomes before 0 and after 0, so nothing is returned.
    if (out.size() == 2 && out.value(QLatin1StringView("before")).toDouble() == 0.0
        && out.value(QLatin1StringView("after")).toDouble() == 0.0)
        return std::nullopt;
    return out;
}

std::optional<ParaSpec> clean_para_spec(const QVariant &spec)
{
    return clean_para_spec(QJsonValue::fromVariant(spec));
}

QList<std::optional<ParaSpec>> line_para_specs(const QString &plain, const QJsonValue &para_runs)
{
    // Run positions count code points, so the text length passed here is the code-point count, not
    // the UTF-16 length.
    return line_para_specs(plain, valid_para_runs(para_runs, detail::code_point_count(plain)));
}

QList<std::optional<ParaSpec>> line_para_specs(const QString &plain, const QList<ParaRun> &para_runs)
{
    struct Kept {
        qsizetype start, end;
        ParaSpec spec;
    };
    QList<Kept> kept;
    // Neighbouring runs mostly store the same spec: clean each distinct one once.
    std::optional<std::pair<QJsonObject, std::optional<ParaSpec>>> last;
    for (const ParaRun &run : para_runs) {
        // Only consecutive equal values reuse the cleaned result, so specs that alternate are
        // cleaned again each time.
        if (!last || last->first != run.value)
            last.emplace(run.value, clean_para_spec(QJsonValue(run.value)));
        if (last->second)
            kept.append({run.start, run.end, *last->second});
    }

    const QList<QStringView> lines = QStringView(plain).split(u'\n');
    // There is one entry per line. An empty text still splits into one empty line.
    QList<std::optional<ParaSpec>> specs(lines.size());
    if (kept.isEmpty())
        return specs;
    QList<qsizetype> starts;
    qsizetype pos = 0;
    for (const QStringView line : lines) {
        starts.append(pos);
        // The +1 skips the newline. For "ab\nc" the line starts are [0, 3].
        pos += detail::code_point_count(line) + 1;
    }
    // A line takes the first run in stored order that covers its first position; line starts
    // ascend, so each run reaches its lines by a binary search.
    for (const Kept &run : std::as_const(kept)) {
        for (auto line = std::lower_bound(starts.cbegin(), starts.cend(), run.start);
             line != starts.cend() && *line < run.end; ++line) {
            std::optional<ParaSpec> &spec = specs[line - starts.cbegin()];
            // An earlier run keeps the line it reached first.
            if (!spec)
                spec = run.spec;
        }
    }

    // A separator line between spaced lines looks like part of them: it takes the spec of the
    // nearest spaced line above (results of this pass included), else the nearest one below
    // (which this pass has not reached yet).
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Only separator lines that got no spec from a run are filled.
        if (specs[k] || !is_separator_line(lines[k]))
            continue;
        // The loop copies each line above in turn and stops at the first one with a spec. If every
        // line above is empty, the downward loop runs instead.
        for (qsizetype up = k - 1; up >= 0 && !specs[k]; --up)
            specs[k] = specs[up];
        for (qsizetype down = k + 1; down < lines.size() && !specs[k]; ++down)
            specs[k] = specs[down];
    }
    return specs;
}

double snap_size(double size)
{
    if (!std::isfinite(size))
        return size;
    // Non-finite sizes pass through unchanged. Otherwise the size is rounded down to a half point,
    // with a small tolerance: 11.7 gives 11.5, and 11.4996 gives 23.0002 / 2, which floors to
    // 11.5.
    return std::floor(size * 2 + 0.001) / 2;
}

bool looks_like_system_font(QStringView family)
{
    return family.contains(QLatin1StringView("MSFontService")) || family.startsWith(u'@');
}

bool is_usable_point_size(double size)
{
    // The range is (0, 999]. A not-a-number fails both comparisons.
    return size > 0 && size <= 999;
}

} // namespace glyphrun
