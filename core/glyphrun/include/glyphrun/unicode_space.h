#pragma once
// White space as the stored texts treat it, for every trim and blank test: every Unicode
// space, the line and paragraph separators, and the information separators U+001C..U+001F
// (which QChar::isSpace misses), but neither U+200B nor U+FEFF nor U+180E. Inline, so it
// needs no exported symbol and stays cheap in per-character loops.

#include <QString>
#include <QStringView>

namespace glyphrun {

constexpr bool is_unicode_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0
        || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Where the text without the white space at either end begins and ends (every white space
// character is in the BMP).
struct TrimBounds {
    qsizetype begin = 0;
    qsizetype end = 0;
};

inline TrimBounds unicode_trim_bounds(QStringView text)
{
    TrimBounds bounds{0, text.size()};
    while (bounds.begin < bounds.end && is_unicode_space(text.at(bounds.begin).unicode()))
        ++bounds.begin;
    while (bounds.end > bounds.begin && is_unicode_space(text.at(bounds.end - 1).unicode()))
        --bounds.end;
    return bounds;
}

// The text without the white space at either end.
inline QString trimmed_unicode(QStringView text)
{
    const TrimBounds bounds = unicode_trim_bounds(text);
    return text.sliced(bounds.begin, bounds.end - bounds.begin).toString();
}

} // namespace glyphrun
