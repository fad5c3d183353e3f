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

// The text without the white space at either end (every white space character is in the BMP).
inline QString trimmed_unicode(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_unicode_space(text.at(begin).unicode()))
        ++begin;
    while (end > begin && is_unicode_space(text.at(end - 1).unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace glyphrun
