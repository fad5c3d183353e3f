#pragma once
// Code-point boundaries of UTF-16 text the way QString::toUcs4 sees them: a surrogate pair is
// one code point, and so is a lone surrogate (which toUcs4 reads as U+FFFD). Counting them is
// glyphrun::code_point_count.

#include <QString>
#include <QStringView>

namespace shellview::detail {

// True when the unit at i begins a code point: anything but the low half of a surrogate pair.
inline bool starts_code_point(QStringView text, qsizetype i)
{
    return !(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
}

// The text with every lone surrogate replaced by U+FFFD, as toUcs4 reads it, so that no
// splice or removed mark can pair two halves into a new character.
inline QString valid_utf16(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // a pair
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace shellview::detail
