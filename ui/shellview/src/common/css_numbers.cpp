/*
 * Turns the text of a CSS number into a double without locale. The trimmed text is mapped to
 * ASCII, checked against a digits, fraction and exponent grammar, and read with std::from_chars. A
 * value beyond a double's range becomes infinity or a signed zero, decided by its decimal order of
 * magnitude.
 */
#include "common/css_numbers.h"

#include "common/html_scan.h"

#include <glyphrun/code_points.h>

#include <QChar>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace shellview::detail {

namespace {

// The text with decimal digits of every script as ASCII digits; false when a character is
// neither such a digit nor ASCII.
bool to_ascii(QStringView text, std::string &out)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = glyphrun::next_code_point(text, i);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const int digit = QChar::digitValue(c);
        // Appends to out. A superscript digit has a digit value but is not a decimal digit, so the
        // category test rejects it.
        if (digit < 0 || QChar::category(c) != QChar::Number_DecimalDigit)
            return false;
        out += char('0' + digit);
    }
    return true;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> parse_css_number(QStringView text)
{
    std::string s;
    if (!to_ascii(trimmed_ws(text), s) || s.empty())
        return std::nullopt;

    size_t i = 0;
    const bool negative = s[0] == '-';
    // The sign is taken off and the rest lower-cased, so "INF", "NaN" and "1E5" are read; a sign
    // before "nan" is dropped.
    if (s[0] == '+' || s[0] == '-')
        ++i;
    std::string rest = s.substr(i);
    for (char &c : rest)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (rest == "inf" || rest == "infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (rest == "nan")
        return std::numeric_limits<double>::quiet_NaN();

    // digits [. digits] or . digits, then an optional exponent.
    size_t p = 0;
    size_t int_digits = 0, frac_digits = 0;
    // Either part may be empty but not both: "5." and ".5" are numbers, "." is not.
    while (p < rest.size() && is_digit(rest[p]))
        ++p, ++int_digits;
    if (p < rest.size() && rest[p] == '.') {
        ++p;
        while (p < rest.size() && is_digit(rest[p]))
            ++p, ++frac_digits;
    }
    if (int_digits + frac_digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (p < rest.size() && rest[p] == 'e') {
        ++p;
        const bool exp_negative = p < rest.size() && rest[p] == '-';
        if (p < rest.size() && (rest[p] == '+' || rest[p] == '-'))
            ++p;
        const size_t exp_start = p;
        // The exponent is capped at 1000000 so a long digit run cannot overflow; any capped
        // exponent still decides infinity or zero.
        for (; p < rest.size() && is_digit(rest[p]); ++p)
            exponent = std::min(exponent * 10 + (rest[p] - '0'), 1000000LL);
        if (p == exp_start)
            return std::nullopt;
        if (exp_negative)
            exponent = -exponent;
    }
    // Anything left, such as the unit in "12px", makes the text no number.
    if (p != rest.size())
        return std::nullopt;

    // std::from_chars takes no leading "+", so a sign goes back only when negative.
    const std::string number = (negative ? "-" : "") + rest;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc())
        return value;
    if (ec != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range: the decimal order of magnitude tells infinity from zero.
    const size_t mantissa_end = std::min(rest.find('e'), rest.size());
    const size_t point = std::min(rest.find('.'), mantissa_end);
    const size_t first = rest.find_first_not_of("0.");
    // An all-zero mantissa is zero whatever its exponent.
    if (first >= mantissa_end)
        return negative ? -0.0 : 0.0;
    // The order is the power of ten of the first nonzero digit: "123.4e400" has point 3 and first
    // 0, order 2, and 402 > 0 gives infinity; "0.001e-400" has first 4 and point 1, order -3,
    // giving zero.
    const long long order =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    if (order + exponent > 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
}

} // namespace shellview::detail
