/*
 * Turns doubles and decimal digit strings into text. Doubles get a six-significant-digit general
 * form, or the shortest round-trip form with a kept ".0" and fixed or exponent notation. Digit
 * strings get a non-negative count added with carries.
 */
#include "number_text.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace glyphrun {

QString g_format(double value)
{
    char buf[64];
    // Like printf's %g: 1234567.0 gives "1.23457e+06".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString decimal_plus(QString digits, qint64 n)
{
    // Adds n from the last digit leftwards while any carry remains; "95" plus 7 gives "102", the
    // lead "1" prepended.
    for (qsizetype i = digits.size() - 1; n > 0; --i) {
        if (i < 0) {
            digits.prepend(u'0');
            i = 0;
        }
        const qint64 sum = (digits[i].unicode() - u'0') + n % 10;
        digits[i] = QChar(u'0' + int(sum % 10));
        n = n / 10 + sum / 10;
    }
    return digits;
}

namespace detail {

QString plain_real(double value)
{
    char buf[64];
    // Shortest round-trip digits, so 10.5 gives "1.05e+01".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto e_at = sci.find('e');
    if (e_at == std::string::npos)  // inf or nan
        return QString::fromLatin1(sci.data(), qsizetype(sci.size()));

    bool negative = false;
    std::string digits;
    for (char c : sci.substr(0, e_at)) {
        if (c == '-')
            negative = true;
        else if (c != '.')
            digits += c;
    }
    const int exponent = std::atoi(sci.c_str() + e_at + 1);
    const int count = int(digits.size());
    std::string out(negative ? 1 : 0, '-');
    // 1.5e-05 gives digits "15", exponent -5, hence "1.5e-05"; the exponent keeps two digits.
    if (exponent < -4 || exponent >= 16) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= count) {
        out += digits;
        out.append(size_t(exponent + 1 - count), '0');
        out += ".0";
    } else {
        out.append(digits, 0, size_t(exponent + 1));
        out += '.';
        out.append(digits, size_t(exponent + 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace detail

} // namespace glyphrun
