#pragma once
// Walking UTF-16 text by code points. A lone surrogate counts as one code point of its own, so
// no input is ever lost or replaced.

#include <QChar>
#include <QString>
#include <QStringView>

namespace glyphrun {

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

// The code points of s, as run offsets count them.
inline qsizetype code_point_count(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++n)
        next_code_point(s, i);
    return n;
}

// The UTF-16 index where a code point of s starts, for offsets asked in increasing order: one
// pass over s in all, without a table as long as s.
class ForwardUtf16Index {
public:
    explicit ForwardUtf16Index(QStringView s) : s_(s) {}

    // point is at least every point asked before; past the end gives s.size().
    qsizetype operator()(qsizetype point)
    {
        while (point_ < point && at_ < s_.size()) {
            next_code_point(s_, at_);
            ++point_;
        }
        return at_;
    }

private:
    QStringView s_;
    qsizetype point_ = 0;
    qsizetype at_ = 0;
};

// The first count code points of text, followed by "…" when text is longer.
inline QString elided_after(const QString &text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
        next_code_point(text, end);
    if (end == text.size())
        return text;
    return text.left(end) + QChar(0x2026);
}

} // namespace glyphrun
