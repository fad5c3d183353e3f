#pragma once
// Walking a UTF-16 string by code points. A lone surrogate counts as one code point of its
// own, so no input is ever lost or replaced.

#include <QChar>
#include <QString>
#include <QStringView>

namespace glyphrun::detail {

// The code point at i; i moves past it.
inline char32_t next_code_point(QStringView s, qsizetype &i)
{
    const char16_t c = s[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    return c;
}

inline void append_code_point(QString &out, char32_t c)
{
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

inline qsizetype code_point_count(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++n)
        next_code_point(s, i);
    return n;
}

// Letters (Lu, Ll, Lt, Lm, Lo) and numeric characters: the code points that can carry a
// style; everything else is neutral unless underlined.
inline bool is_alnum(char32_t c)
{
    return c < 0x80 ? ((c | 0x20) - 'a' < 26u || c - '0' < 10u) : QChar::isLetterOrNumber(c);
}

// A combining mark of a unit: non-zero canonical combining class, the underline mark excepted.
inline bool is_unit_mark(char32_t c)
{
    return c >= 0x300 && c != 0x332 && QChar::combiningClass(c) != 0;
}

} // namespace glyphrun::detail
