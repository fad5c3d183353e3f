#include "common/decimal_text.h"

#include <array>
#include <charconv>

namespace shellview::detail {

QString fixed_decimals(double value, int digits)
{
    std::array<char, 400> buffer{};  // a fixed-notation double needs at most 309 digits
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, digits);
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

} // namespace shellview::detail
