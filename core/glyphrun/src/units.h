#pragma once
// The units of an encoded text: a base code point, its combining marks, and at most one
// U+0332 underline mark. Stray U+0332 (at the start, or a second one) belong to no unit.

#include <glyphrun/alphabet.h>
#include <glyphrun/codec.h>

#include "code_points.h"

#include <QString>
#include <QStringView>

namespace glyphrun::detail {

struct Unit {
    qsizetype index = 0;  // code-point index of the base in the text
    char32_t base = 0;
    QStringView marks;    // the combining marks, as written
    bool underline = false;
};

// Calls visit(unit) for each unit of text in order.
template <typename Visit>
void for_each_unit(QStringView text, Visit &&visit)
{
    qsizetype i = 0, index = 0;
    while (i < text.size()) {
        Unit unit;
        unit.index = index++;
        unit.base = next_code_point(text, i);
        if (unit.base == UL)
            continue;
        const qsizetype marks_from = i;
        for (qsizetype j = i; j < text.size();) {
            if (!is_unit_mark(next_code_point(text, j)))
                break;
            i = j;
            ++index;
        }
        unit.marks = text.sliced(marks_from, i - marks_from);
        if (i < text.size() && text[i] == QChar(char16_t(UL))) {
            unit.underline = true;
            ++i;
            ++index;
        }
        visit(unit);
    }
}

// Appends the decoded text of a unit to plain (the ASCII character behind its base, then its
// marks, recomposed by NFC) and returns how many code points it added. A lone low surrogate
// right after a lone high surrogate (they were kept apart by an underline mark) decodes as
// U+FFFD, so the two never join into one code point and shift every later position.
inline qsizetype append_decoded(QString &plain, const Unit &unit)
{
    char32_t base = to_ascii(unit.base);
    if (QChar::isLowSurrogate(base) && !plain.isEmpty() && plain.back().isHighSurrogate())
        base = 0xFFFD;
    if (unit.marks.isEmpty()) {
        append_code_point(plain, base);
        return 1;
    }
    QString composed;
    append_code_point(composed, base);
    composed += unit.marks;
    composed = composed.normalized(QString::NormalizationForm_C);
    plain += composed;
    return code_point_count(composed);
}

} // namespace glyphrun::detail

namespace glyphrun::detail {

// The number of code points a unit decodes to.
inline qsizetype decoded_size(const Unit &unit)
{
    if (unit.marks.isEmpty())
        return 1;
    QString scratch;
    return append_decoded(scratch, unit);
}

// decode_runs(text).plain, without building runs.
inline QString decoded_plain(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for_each_unit(text, [&](const Unit &unit) { append_decoded(plain, unit); });
    return plain;
}

// The length in code points of decode_runs(text).plain, without building runs.
inline qsizetype decoded_length(QStringView text)
{
    qsizetype length = 0;
    for_each_unit(text, [&](const Unit &unit) { length += decoded_size(unit); });
    return length;
}

} // namespace glyphrun::detail
