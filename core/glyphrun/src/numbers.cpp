#include "numbers.h"

#include <charconv>
#include <cmath>

namespace glyphrun::detail {

double round_decimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // to_chars in fixed notation rounds the exact binary value, ties to even.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    double out = value;
    std::from_chars(buf, written.ptr, out);
    return out;
}

} // namespace glyphrun::detail
