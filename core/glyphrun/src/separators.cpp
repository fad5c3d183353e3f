#include <glyphrun/separators.h>

#include <glyphrun/unicode_space.h>

#include "code_points.h"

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
    qsizetype i = 0;
    char32_t c = 0;
    while (i < line.size() && is_unicode_space(c = detail::next_code_point(line, i)))
        ;
    if (!is_rule_char(c))
        return false;
    const char32_t rule = c;
    qsizetype count = 1;
    while (i < line.size() && (c = detail::next_code_point(line, i)) == rule)
        ++count;
    if (count < 3)
        return false;
    if (c == rule) // the line ends with the rule
        return true;
    if (!is_unicode_space(c))
        return false;
    while (i < line.size()) {
        if (!is_unicode_space(detail::next_code_point(line, i)))
            return false;
    }
    return true;
}

} // namespace glyphrun
