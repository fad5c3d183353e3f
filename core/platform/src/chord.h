#pragma once
// The keys of a chord such as "ctrl+v", as every keyboard backend reads them.

#include <string_view>
#include <vector>

namespace platform {

// The names between the "+" signs, in order; a lone "+" is a key of its own ("+", "ctrl++").
inline std::vector<std::string_view> chord_keys(std::string_view chord)
{
    std::vector<std::string_view> keys;
    for (std::size_t start = 0;;) {
        const std::size_t plus = chord.find('+', start + 1);
        keys.push_back(chord.substr(start, plus == std::string_view::npos ? plus : plus - start));
        if (plus == std::string_view::npos)
            return keys;
        start = plus + 1;
    }
}

} // namespace platform
