#pragma once
// The units of an encoded text: a base code point, its combining marks, and at most one
// U+0332 underline mark. Stray U+0332 (at the start, or a second one) belong to no unit.

#include "code_points.h"

#include <glyphrun/alphabet.h>
#include <glyphrun/codec.h>

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace glyphrun::detail {

struct Unit {
    qsizetype index = 0; // code-point index of the base in the text
    char32_t base = 0;
    QStringView marks; // the combining marks, as written
    bool underline = false;
};

// The unit that starts at i, with i and index (its code-point count) moved past it; nothing
// for a stray underline mark, which i and index move past alone.
inline std::optional<Unit> next_unit(QStringView text, qsizetype &i, qsizetype &index)
{
    Unit unit;
    unit.index = index++;
    unit.base = next_code_point(text, i);
    if (unit.base == UL)
        return std::nullopt;
    const qsizetype marks_from = i;
    for (qsizetype j = i; j < text.size();) {
        // Nothing below U+0300 is a mark: most units end without a full look.
        if (text[j].unicode() < 0x300 || !is_unit_mark(next_code_point(text, j)))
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
    return unit;
}

// Calls visit(unit) for each unit of text in order.
template <typename Visit>
void for_each_unit(QStringView text, Visit &&visit)
{
    qsizetype i = 0, index = 0;
    while (i < text.size()) {
        if (const std::optional<Unit> unit = next_unit(text, i, index))
            visit(*unit);
    }
}

// Decoded text while it is written, into room made ahead: storing a unit costs a comparison
// and a store, where QString::append(QChar) is a call with its checks.
class PlainWriter {
public:
    explicit PlainWriter(qsizetype room) : text_(std::max<qsizetype>(room, 2), Qt::Uninitialized) { rebase(0); }

    bool ends_in_high_surrogate() const { return at_ != begin_ && at_[-1].isHighSurrogate(); }

    void append(char32_t c)
    {
        if (end_ - at_ < 2)
            grow(2);
        if (c > 0xFFFF) {
            *at_++ = QChar(QChar::highSurrogate(c));
            *at_++ = QChar(QChar::lowSurrogate(c));
        } else {
            *at_++ = QChar(char16_t(c));
        }
    }

    void append(QStringView units)
    {
        if (end_ - at_ < units.size())
            grow(units.size());
        at_ = std::copy(units.begin(), units.end(), at_);
    }

    QString take()
    {
        text_.truncate(at_ - begin_);
        return std::move(text_);
    }

private:
    void grow(qsizetype needed)
    {
        const qsizetype used = at_ - begin_;
        text_.resize(std::max(used + needed, text_.size() * 2));
        rebase(used);
    }

    void rebase(qsizetype used)
    {
        begin_ = text_.data();
        at_ = begin_ + used;
        end_ = begin_ + text_.size();
    }

    QString text_;
    QChar *begin_ = nullptr;
    QChar *at_ = nullptr;
    QChar *end_ = nullptr;
};

// The ASCII character behind a base; nothing below the styled alphabets is styled.
inline char32_t plain_base(char32_t base)
{
    return base < FIRST_STYLED_CODE_POINT ? base : to_ascii(base);
}

// NFC forms already made while decoding one text, by base and mark: a text repeats the few
// accented letters of its language, and normalising each again costs far more than a lookup.
using Compositions = QHash<quint32, QString>;

// Appends the NFC form of a base and its marks to plain and returns its length in code
// points; one made for a BMP base with one BMP mark is kept in compositions.
qsizetype append_composed(PlainWriter &plain, char32_t base, QStringView marks, Compositions *compositions);

// Appends the decoded text of a unit to plain (the ASCII character behind its base, then its
// marks, recomposed by NFC) and returns how many code points it added. A lone low surrogate
// right after a lone high surrogate (they were kept apart by an underline mark) decodes as
// U+FFFD, so the two never join into one code point and shift every later position.
inline qsizetype append_decoded(PlainWriter &plain, const Unit &unit, Compositions *compositions = nullptr)
{
    char32_t base = plain_base(unit.base);
    if (QChar::isLowSurrogate(base) && plain.ends_in_high_surrogate())
        base = 0xFFFD;
    if (unit.marks.isEmpty()) {
        plain.append(base);
        return 1;
    }
    return append_composed(plain, base, unit.marks, compositions);
}

// The number of code points a unit decodes to.
inline qsizetype decoded_size(const Unit &unit)
{
    if (unit.marks.isEmpty())
        return 1;
    PlainWriter scratch(0);
    return append_decoded(scratch, unit);
}

// decode_runs(text).plain, without building runs.
inline QString decoded_plain(QStringView text)
{
    PlainWriter plain(text.size());
    Compositions compositions;
    for_each_unit(text, [&](const Unit &unit) { append_decoded(plain, unit, &compositions); });
    return plain.take();
}

// The length in code points of decode_runs(text).plain, without building runs.
inline qsizetype decoded_length(QStringView text)
{
    qsizetype length = 0;
    for_each_unit(text, [&](const Unit &unit) { length += decoded_size(unit); });
    return length;
}

} // namespace glyphrun::detail
