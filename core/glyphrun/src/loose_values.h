#pragma once
// Reading loosely typed stored values: a boolean is never a number, and a number counts as
// an integer only when QJsonValue holds a whole value that fits in 64 bits. QJsonValue keeps
// whole numbers as integers (a stored 3.0 reads as 3), so that is the one accepted blur.

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace glyphrun::detail {

inline std::optional<qint64> integer_of(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d))
        return std::nullopt;
    // toInteger returns its default for anything it cannot hold exactly: ask with two defaults.
    const qint64 a = v.toInteger(0), b = v.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

// The positions of a run item: an array of three elements (start, end, value) whose start
// and end are integers. Nothing for any other item.
struct RunPositions {
    qint64 start = 0;
    qint64 end = 0;
};

// The positions of an item already read as an array, from its fields.
inline std::optional<RunPositions> run_positions(const QJsonArray &fields)
{
    if (fields.size() != 3)
        return std::nullopt;
    const std::optional<qint64> start = integer_of(fields[0]);
    const std::optional<qint64> end = integer_of(fields[1]);
    if (!start || !end)
        return std::nullopt;
    return RunPositions{*start, *end};
}

inline std::optional<RunPositions> run_positions(const QJsonValue &item)
{
    if (!item.isArray())
        return std::nullopt;
    return run_positions(item.toArray());
}

inline bool is_finite_number(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

} // namespace glyphrun::detail
