#pragma once
// Code-point offsets to UTF-16 indexes, for splicing and slicing by code points.

#include "code_points.h"

#include <QList>
#include <QStringView>

namespace glyphrun::detail {

// The UTF-16 index where each code point of s starts, then s.size().
inline QList<qsizetype> code_point_starts(QStringView s)
{
    QList<qsizetype> starts;
    starts.reserve(s.size() + 1);
    for (qsizetype i = 0; i < s.size(); next_code_point(s, i))
        starts.append(i);
    starts.append(s.size());
    return starts;
}

} // namespace glyphrun::detail
