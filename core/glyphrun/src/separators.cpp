#include <glyphrun/separators.h>

#include <glyphrun/unicode_space.h>

#include "code_points.h"

#include <QList>

namespace glyphrun {

namespace {
constexpr char16_t LIGHT_HORIZONTAL = 0x2500;

bool is_rule_char(char32_t c)
{
    return c == u'-' || c == u'_' || c == u'=' || c == 0x2500 || c == 0x2501 || c == 0x2014;
}
} // namespace

bool is_separator_line(QStringView line)
{
    if (line.size() < 3)
        return false;
    for (QChar c : line)
        if (c != LIGHT_HORIZONTAL)
            return false;
    return true;
}

bool looks_like_typed_separator(QStringView line)
{
    // White space, then one rule character at least three times, then white space: the
    // rule characters are no spaces, so trimming both ends leaves exactly the rule.
    QList<char32_t> points;
    for (qsizetype i = 0; i < line.size();)
        points.append(detail::next_code_point(line, i));
    qsizetype first = 0, last = points.size();
    while (first < last && is_unicode_space(points[first]))
        ++first;
    while (last > first && is_unicode_space(points[last - 1]))
        --last;
    if (last - first < 3 || !is_rule_char(points[first]))
        return false;
    for (qsizetype k = first + 1; k < last; ++k)
        if (points[k] != points[first])
            return false;
    return true;
}

} // namespace glyphrun
