/*
 * Maps code points to and from styled letters through two tables built at compile time, one over
 * the mathematical alphanumeric range and one over the letterlike range. Each entry holds an ASCII
 * character and its bold and italic flags. styled() picks the table by range and gives an empty
 * entry anywhere else; char_state and to_ascii both read that entry. apply goes back to ASCII
 * first and then adds an offset into one of the sans-serif alphabets. decompose_letter relies on
 * Qt's canonical decomposition.
 */
#include <glyphrun/alphabet.h>

#include "code_points.h"

#include <QChar>
#include <QString>

#include <array>

namespace glyphrun {

namespace {

// First capital, small letter and digit of the three sans-serif alphabets that writing uses.
constexpr char32_t B_A = 0x1D5D4, B_a = 0x1D5EE, B_0 = 0x1D7EC;
constexpr char32_t I_A = 0x1D608, I_a = 0x1D622;
constexpr char32_t BI_A = 0x1D63C, BI_a = 0x1D656;

// One row per alphabet: the table fills 26 code points from each letter start and 10 from the
// digit start, all with the row's style.
struct Alphabet {
    char32_t base_A, base_a, base_0; // base_0 is 0 where the alphabet has no digits
    bool bold, italic;
};

// The styled alphabets reading understands, with the style each reads as.
constexpr std::array<Alphabet, 13> RANGES{{
    {B_A, B_a, B_0, true, false},              // Sans-Serif Bold
    {I_A, I_a, 0, false, true},                // Sans-Serif Italic
    {BI_A, BI_a, 0, true, true},               // Sans-Serif Bold Italic
    {0x1D5A0, 0x1D5BA, 0x1D7E2, false, false}, // Sans-Serif
    {0x1D400, 0x1D41A, 0x1D7CE, true, false},  // Bold
    {0x1D434, 0x1D44E, 0, false, true},        // Italic
    {0x1D468, 0x1D482, 0, true, true},         // Bold Italic
    {0x1D49C, 0x1D4B6, 0, false, true},        // Script
    {0x1D4D0, 0x1D4EA, 0, true, true},         // Bold Script
    {0x1D504, 0x1D51E, 0, false, false},       // Fraktur
    {0x1D56C, 0x1D586, 0, true, false},        // Bold Fraktur
    {0x1D538, 0x1D552, 0x1D7D8, true, false},  // Double-Struck
    {0x1D670, 0x1D68A, 0x1D7F6, false, false}, // Monospace
}};

struct Styled {
    char ascii = 0; // 0: not a styled character
    bool bold = false, italic = false;
};

// The Letterlike Symbols that Unicode puts in the reserved holes of the alphabets above.
struct Letterlike {
    char32_t code;
    Styled styled;
};
constexpr std::array<Letterlike, 24> LETTERLIKE_EXCEPTIONS{{
    {0x210E, {'h', false, true}},  {0x212C, {'B', false, true}},  {0x2130, {'E', false, true}},
    {0x2131, {'F', false, true}},  {0x210B, {'H', false, true}},  {0x2110, {'I', false, true}},
    {0x2112, {'L', false, true}},  {0x2133, {'M', false, true}},  {0x211B, {'R', false, true}},
    {0x212F, {'e', false, true}},  {0x210A, {'g', false, true}},  {0x2134, {'o', false, true}},
    {0x212D, {'C', false, false}}, {0x210C, {'H', false, false}}, {0x2111, {'I', false, false}},
    {0x211C, {'R', false, false}}, {0x2128, {'Z', false, false}}, {0x2102, {'C', true, false}},
    {0x210D, {'H', true, false}},  {0x2115, {'N', true, false}},  {0x2119, {'P', true, false}},
    {0x211A, {'Q', true, false}},  {0x211D, {'R', true, false}},  {0x2124, {'Z', true, false}},
}};

// Direct lookup tables over the two code-point ranges that hold styled characters.
constexpr char32_t MATH_FIRST = 0x1D400, MATH_LAST = 0x1D7FF;
constexpr char32_t LETTERLIKE_FIRST = 0x2102, LETTERLIKE_LAST = 0x2134;
// Ties the header's constant to the lowest table entry and keeps the two ranges apart, so every
// code point below it reads as unstyled.
static_assert(LETTERLIKE_FIRST == FIRST_STYLED_CODE_POINT && MATH_FIRST > LETTERLIKE_FIRST);

// Each row writes its capitals, small letters and any digits; B_A + 2 = 0x1D5D6 gets 'C', bold.
// Code points that no row covers keep ascii 0.
constexpr auto MATH_TABLE = [] {
    std::array<Styled, MATH_LAST - MATH_FIRST + 1> table{};
    for (const Alphabet &row : RANGES) {
        for (char32_t k = 0; k < 26; ++k) {
            table[row.base_A + k - MATH_FIRST] = {char('A' + k), row.bold, row.italic};
            table[row.base_a + k - MATH_FIRST] = {char('a' + k), row.bold, row.italic};
        }
        for (char32_t k = 0; row.base_0 && k < 10; ++k)
            table[row.base_0 + k - MATH_FIRST] = {char('0' + k), row.bold, row.italic};
    }
    return table;
}();

constexpr auto LETTERLIKE_TABLE = [] {
    std::array<Styled, LETTERLIKE_LAST - LETTERLIKE_FIRST + 1> table{};
    for (const Letterlike &entry : LETTERLIKE_EXCEPTIONS)
        table[entry.code - LETTERLIKE_FIRST] = entry.styled;
    return table;
}();

Styled styled(char32_t c)
{
    if (c >= MATH_FIRST && c <= MATH_LAST)
        return MATH_TABLE[c - MATH_FIRST];
    if (c >= LETTERLIKE_FIRST && c <= LETTERLIKE_LAST)
        return LETTERLIKE_TABLE[c - LETTERLIKE_FIRST];
    return {};
}

bool is_ascii_letter(char32_t c)
{
    // Setting bit 0x20 folds capitals onto small letters, and the unsigned subtraction wraps
    // anything below 'a', so one comparison suffices: 'Q' gives 0x71 - 0x61 = 16, while '@' gives
    // 0x60 - 0x61, which wraps.
    return (c | 0x20) - 'a' < 26u;
}

} // namespace

CharState char_state(char32_t c)
{
    const Styled s = styled(c);
    return {s.bold, s.italic};
}

char32_t to_ascii(char32_t c)
{
    const Styled s = styled(c);
    // Letters of plain sans-serif, Fraktur or Monospace also come back as ASCII here, although
    // char_state reports no style for them.
    return s.ascii ? char32_t(s.ascii) : c;
}

char32_t apply(char32_t c, bool bold, bool italic)
{
    // Reducing to ASCII first makes the new style replace the old one: bold 'A' (0x1D5D4) asked
    // for italic only becomes I_A (0x1D608). Anything that is not an ASCII letter or digit, italic
    // digits included, comes back as that base.
    const char32_t base = to_ascii(c);
    const bool capital = base >= 'A' && base <= 'Z';
    const bool small = base >= 'a' && base <= 'z';
    const bool digit = base >= '0' && base <= '9';
    if (bold && italic) {
        if (capital)
            return BI_A + (base - 'A');
        if (small)
            return BI_a + (base - 'a');
        // The sans-serif alphabets have no bold-italic digits, so bold ones stand in.
        if (digit)
            return B_0 + (base - '0');
    } else if (bold) {
        if (capital)
            return B_A + (base - 'A');
        if (small)
            return B_a + (base - 'a');
        if (digit)
            return B_0 + (base - '0');
    } else if (italic) {
        if (capital)
            return I_A + (base - 'A');
        if (small)
            return I_a + (base - 'a');
    }
    return base;
}

std::optional<DecomposedLetter> decompose_letter(char32_t c)
{
    // Only letters with a canonical decomposition can split; that rules out ASCII at once.
    if (c < 0xC0 || !QChar::isLetter(c) || QChar::decompositionTag(c) != QChar::Canonical)
        return std::nullopt;
    // NFD of the single code point: é (U+00E9) gives 'e' followed by U+0301.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    std::u32string marks;
    qsizetype i = 0;
    const char32_t base = detail::next_code_point(decomposed, i);
    while (i < decomposed.size()) {
        const char32_t mark = detail::next_code_point(decomposed, i);
        // A further code point with combining class 0 means the result is not one base plus marks,
        // so the letter is refused.
        if (QChar::combiningClass(mark) == 0)
            return std::nullopt;
        marks += mark;
    }
    // A base outside ASCII, such as a Greek letter, gives nothing.
    if (!is_ascii_letter(base) || marks.empty())
        return std::nullopt;
    return DecomposedLetter{base, marks};
}

} // namespace glyphrun
