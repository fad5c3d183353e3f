#pragma once
// Counting code points of UTF-16 text.

#include <QStringView>
#include <algorithm>

namespace shellview::detail {

// Each character above U+FFFF is one code point, stored as two UTF-16 units.
inline qsizetype code_point_count(QStringView text)
{
    return std::count_if(text.begin(), text.end(), [](QChar unit) { return !unit.isLowSurrogate(); });
}

} // namespace shellview::detail
