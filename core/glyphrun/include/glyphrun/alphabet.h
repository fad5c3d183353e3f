#pragma once
// The styled letter alphabet: bold, italic and bold-italic ASCII letters (and bold digits)
// are the sans-serif letters of the Mathematical Alphanumeric Symbols block. Writing uses the
// three sans-serif alphabets; reading also knows ten more styled alphabets of the block and
// the Letterlike Symbols that fill its reserved holes.

#include <glyphrun/glyphrun_export.h>

#include <optional>
#include <string>

namespace glyphrun {

struct CharState {
    bool bold = false;
    bool italic = false;
    friend bool operator==(const CharState &, const CharState &) = default;
};

// The first code point that reading takes for a styled character (a Letterlike Symbol); every
// one below it reads as itself, unstyled.
inline constexpr char32_t FIRST_STYLED_CODE_POINT = 0x2102;

// The style that reading gives one code point; (false, false) for anything unstyled.
GLYPHRUN_EXPORT CharState char_state(char32_t c);

// The ASCII letter or digit behind a styled code point, or c itself.
GLYPHRUN_EXPORT char32_t to_ascii(char32_t c);

// c written in the requested sans-serif style, restyled rather than stacked; with neither flag,
// the ASCII character behind it. Italic digits stay ASCII; bold-italic digits are bold digits.
GLYPHRUN_EXPORT char32_t apply(char32_t c, bool bold, bool italic);

// A precomposed accented Latin letter split canonically into its ASCII base letter and its
// combining marks (é gives e and U+0301); nothing for any other code point.
struct DecomposedLetter {
    char32_t base = 0;
    std::u32string marks;
    friend bool operator==(const DecomposedLetter &, const DecomposedLetter &) = default;
};
GLYPHRUN_EXPORT std::optional<DecomposedLetter> decompose_letter(char32_t c);

} // namespace glyphrun
