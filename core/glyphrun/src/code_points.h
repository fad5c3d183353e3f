#pragma once
// Code points inside the codec: the walk itself is public (glyphrun/code_points.h); the classes
// of code points that carry a style or belong to a unit are the codec's own.

#include <glyphrun/code_points.h>

#include <QChar>

namespace glyphrun::detail {

using glyphrun::append_code_point;
using glyphrun::code_point_count;
using glyphrun::next_code_point;

// Letters (Lu, Ll, Lt, Lm, Lo) and numeric characters: the code points that can carry a
// style; everything else is neutral unless underlined.
inline bool is_alnum(char32_t c)
{
    return c < 0x80 ? ((c | 0x20) - 'a' < 26u || c - '0' < 10u) : QChar::isLetterOrNumber(c);
}

// A combining mark of a unit: non-zero canonical combining class, the underline mark excepted.
inline bool is_unit_mark(char32_t c)
{
    return c >= 0x300 && c != 0x332 && QChar::combiningClass(c) != 0;
}

} // namespace glyphrun::detail
