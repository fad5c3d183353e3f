#pragma once
// Reading loosely typed stored values: a boolean is never a number, and a number counts as
// an integer only when QJsonValue holds a whole value that fits in 64 bits. QJsonValue keeps
// whole numbers as integers (a stored 3.0 reads as 3), so that is the one accepted blur.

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

inline bool is_finite_number(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

} // namespace glyphrun::detail
