#include <glyphrun/counts.h>

#include <glyphrun/line_breaks.h>
#include <glyphrun/separators.h>
#include <glyphrun/unicode_space.h>

namespace glyphrun {
namespace {

constexpr char32_t VARIATION_SELECTOR_16 = 0xFE0F;

// White space, the en and em dashes and the bullet end a word.
bool breaks_word(char32_t c)
{
    return is_unicode_space(c) || c == 0x2013 || c == 0x2014 || c == 0x2022;
}

} // namespace

WordCounts real_word_char_counts(const QString &text, const QList<bool> &spaced_lines)
{
    // Count what is pasted: blank lines become counted filler, Enter stays a paragraph break.
    // Without run lists there is nothing that could make protection fail.
    const QString pasted = protect_line_breaks_ex({text, {}, {}, {}, {}}, false, spaced_lines).value().encoded_text;
    WordCounts counts;
    for (const QString &line : pasted.split(u'\n')) {
        if (is_separator_line(line))
            continue;
        bool in_word = false;
        for (char32_t c : line.toUcs4()) {
            counts.characters += c != VARIATION_SELECTOR_16;
            const bool word_char = !breaks_word(c);
            counts.words += word_char && !in_word;
            in_word = word_char;
        }
    }
    return counts;
}

} // namespace glyphrun
