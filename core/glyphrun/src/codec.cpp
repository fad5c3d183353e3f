#include <glyphrun/codec.h>

#include <glyphrun/alphabet.h>

#include "code_points.h"
#include "units.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace glyphrun {

namespace {

using detail::append_code_point;
using detail::is_alnum;

// A style state packed in bits. A space, punctuation mark or lone combining mark cannot carry
// bold or italic: NEUTRAL marks one without an underline mark, which takes its neighbours'
// whole style, OPEN one with an underline mark, which takes their bold and italic.
enum : std::uint8_t { BOLD = 1, ITALIC = 2, UNDERLINE = 4, NEUTRAL = 8, OPEN = 16 };

bool is_open(std::uint8_t state)
{
    return state & (NEUTRAL | OPEN);
}

std::uint8_t pack(bool bold, bool italic, bool underline)
{
    return (bold ? BOLD : 0) | (italic ? ITALIC : 0) | (underline ? UNDERLINE : 0);
}

// Writes one base code point in a style: accented Latin letters decomposed, letters and
// digits styled, everything else as it is.
void write_base(QString &out, char32_t c, bool bold, bool italic)
{
    if (!is_alnum(c)) {
        append_code_point(out, c);
    } else if (const auto letter = decompose_letter(c)) {
        append_code_point(out, apply(letter->base, bold, italic));
        for (char32_t mark : letter->marks)
            append_code_point(out, mark);
    } else {
        append_code_point(out, apply(c, bold, italic));
    }
}

// Settles every open position from the styled positions around its stretch. Underlined ones
// take the bold and italic that both sides share (none at either end of the text); the others
// take the bold and italic of their nearest neighbours when those two are equal, else none. So
// styled words rejoin across the spaces and punctuation between them, underlined or not. An
// underline is never filled in: every underlined character carries its own mark, so a space
// without one (between two links, or two words underlined apart) was not underlined.
void fill_open_stretches(std::vector<std::uint8_t> &states)
{
    const size_t n = states.size();
    for (size_t k = 0; k < n;) {
        if (!is_open(states[k])) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < n && is_open(states[end]))
            ++end;
        const bool enclosed = k > 0 && end < n;
        const std::uint8_t shared = (enclosed && ((states[k - 1] ^ states[end]) & (BOLD | ITALIC)) == 0)
            ? std::uint8_t(states[k - 1] & (BOLD | ITALIC))
            : 0;
        for (size_t j = k; j < end; ++j)
            if (states[j] == OPEN)
                states[j] = shared | UNDERLINE;
        for (size_t j = k; j < end;) {
            if (states[j] != NEUTRAL) {
                ++j;
                continue;
            }
            size_t stop = j;
            while (stop < end && states[stop] == NEUTRAL)
                ++stop;
            const std::uint8_t fill =
                (j > 0 && stop < n && states[j - 1] == states[stop]) ? states[stop] & (BOLD | ITALIC) : 0;
            std::fill(states.begin() + qsizetype(j), states.begin() + qsizetype(stop), fill);
            j = stop;
        }
        k = end;
    }
}

// The code-point positions of plain that ranges cover ({start, end}, end excluded), as flags
// up to the end of the last range.
std::vector<bool> wanted_positions(const Ranges &ranges)
{
    std::vector<bool> wanted;
    for (const auto &[start, end] : ranges) {
        if (end > qsizetype(wanted.size()))
            wanted.resize(size_t(end), false);
        for (qsizetype k = std::max<qsizetype>(start, 0); k < end; ++k)
            wanted[size_t(k)] = true;
    }
    return wanted;
}

// Whether a unit that decodes to the positions from..to of plain is held by a range.
bool any_wanted(const std::vector<bool> &wanted, size_t from, size_t to)
{
    to = std::min(to, wanted.size());
    for (size_t k = from; k < to; ++k) {
        if (wanted[k])
            return true;
    }
    return false;
}

} // namespace

namespace detail {

qsizetype append_composed(PlainWriter &plain, char32_t base, QStringView marks, Compositions *compositions)
{
    const auto compose = [&] {
        QString composed;
        append_code_point(composed, base);
        composed += marks;
        return composed.normalized(QString::NormalizationForm_C);
    };
    QString composed;
    if (compositions && base <= 0xFFFF && marks.size() == 1) {
        const quint32 key = (quint32(base) << 16) | marks.front().unicode();
        auto found = compositions->constFind(key);
        if (found == compositions->cend())
            found = compositions->insert(key, compose());
        composed = *found;
    } else {
        composed = compose();
    }
    plain.append(composed);
    return code_point_count(composed);
}

} // namespace detail

QString encode_run(QStringView text, bool bold, bool italic, bool underline)
{
    QString out;
    out.reserve(text.size() * (underline ? 3 : 2));
    for (qsizetype i = 0; i < text.size();) {
        write_base(out, detail::next_code_point(text, i), bold, italic);
        if (underline)
            out += QChar(char16_t(UL));
    }
    return out;
}

Decoded decode_runs(QStringView text)
{
    return decode_runs(text, [](const QString &) { return Ranges(); });
}

Decoded decode_runs(QStringView text, const std::function<Ranges(const QString &plain)> &underlined)
{
    // First what each unit reads as by itself, on its first code point; then, once the plain
    // text and so the stretches read as underlined are known, the state of every unit.
    enum : std::uint8_t { ALNUM = 32, MARK = 64, UNIT_START = 128 };
    detail::PlainWriter plain(text.size());
    std::vector<std::uint8_t> states;
    states.reserve(size_t(text.size()));
    detail::Compositions compositions;
    qsizetype i = 0, index = 0;
    while (i < text.size()) {
        if (const char16_t c = text[i].unicode();
            c < 0x300 && (i + 1 == text.size() || text[i + 1].unicode() < 0x300)) {
            // Below U+0300 nothing is a mark, styled or a surrogate: a character that no mark
            // follows is a unit of its own and reads as itself, as most characters do.
            plain.append(c);
            states.push_back((is_alnum(c) ? ALNUM : 0) | UNIT_START);
            ++i;
            ++index;
            continue;
        }
        const std::optional<detail::Unit> unit = detail::next_unit(text, i, index);
        if (!unit)
            continue;
        const size_t decoded = size_t(detail::append_decoded(plain, *unit, &compositions));
        const CharState read = unit->base < FIRST_STYLED_CODE_POINT ? CharState{} : char_state(unit->base);
        const bool alnum = read.bold || read.italic || is_alnum(unit->base);
        states.push_back(pack(read.bold, read.italic, unit->underline) | (alnum ? ALNUM : 0)
                         | (!alnum && detail::is_unit_mark(unit->base) ? MARK : 0) | UNIT_START);
        if (decoded > 1)
            states.insert(states.end(), decoded - 1, 0);
    }
    Decoded result;
    result.plain = plain.take();

    const std::vector<bool> wanted = wanted_positions(underlined(result.plain));
    const size_t n = states.size();
    for (size_t k = 0; k < n;) {
        const std::uint8_t read = states[k];
        size_t end = k + 1;
        while (end < n && !(states[end] & UNIT_START))
            ++end;
        const bool underline = (read & UNDERLINE) || any_wanted(wanted, k, end);
        std::uint8_t state = (read & (BOLD | ITALIC)) | (underline ? UNDERLINE : 0);
        if (state == UNDERLINE && !(read & ALNUM)) {
            // A mark standing after its underlined letter belongs to that letter; other
            // underlined spaces and punctuation take bold and italic from their neighbours.
            const bool on_letter = (read & MARK) && k > 0 && !is_open(states[k - 1]);
            state = on_letter ? std::uint8_t((states[k - 1] & (BOLD | ITALIC)) | UNDERLINE) : std::uint8_t(OPEN);
        } else if (state == 0 && !(read & ALNUM)) {
            state = NEUTRAL;
        }
        states[k] = state;
        if (end > k + 1) // the code points of a unit whose marks compose to more than one
            std::fill(states.begin() + qsizetype(k + 1), states.begin() + qsizetype(end), state);
        k = end;
    }
    fill_open_stretches(states);

    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && states[end] == states[start])
            ++end;
        if (const std::uint8_t s = states[start])
            result.style_runs.append(
                {qsizetype(start), qsizetype(end), bool(s & BOLD), bool(s & ITALIC), bool(s & UNDERLINE)});
        start = end;
    }
    return result;
}

QString encode_runs(QStringView plain, const QList<StyleRun> &runs)
{
    const qsizetype n = detail::code_point_count(plain);
    std::vector<std::uint8_t> states(size_t(n), 0);
    for (const StyleRun &run : runs) {
        const qsizetype from = std::max<qsizetype>(run.start, 0), to = std::min(run.end, n);
        if (from < to)
            std::fill(states.begin() + from, states.begin() + to, pack(run.bold, run.italic, run.underline));
    }

    // Each code point is written as encode_run writes it in its own style.
    QString out;
    out.reserve(plain.size() * 3);
    size_t k = 0;
    for (qsizetype i = 0; i < plain.size(); ++k) {
        const std::uint8_t state = states[k];
        write_base(out, detail::next_code_point(plain, i), state & BOLD, state & ITALIC);
        if (state & UNDERLINE)
            out += QChar(char16_t(UL));
    }
    return out;
}

QString underline_units(QStringView text, const Ranges &ranges)
{
    const std::vector<bool> wanted = wanted_positions(ranges);
    QString out;
    out.reserve(text.size() + qsizetype(wanted.size()));
    qsizetype copied = 0; // UTF-16 units of text already in out
    size_t plain_pos = 0;
    detail::for_each_unit(text, [&](const detail::Unit &unit) {
        const size_t from = plain_pos;
        plain_pos += size_t(detail::decoded_size(unit));
        if (unit.underline || !any_wanted(wanted, from, plain_pos))
            return;
        // A unit without its mark ends with its combining marks.
        const qsizetype marks_end = (unit.marks.data() - text.data()) + unit.marks.size();
        out += text.sliced(copied, marks_end - copied);
        out += QChar(char16_t(UL));
        copied = marks_end;
    });
    out += text.sliced(copied);
    return out;
}

QList<qsizetype> encoded_offsets(QStringView text)
{
    QList<qsizetype> offs;
    offs.reserve(text.size() + 1);
    qsizetype length = 0;
    detail::for_each_unit(
        text, [&](const detail::Unit &unit) { offs.insert(offs.size(), detail::decoded_size(unit), unit.index); });
    for (qsizetype i = 0; i < text.size(); ++length)
        detail::next_code_point(text, i);
    offs.append(length);
    return offs;
}

} // namespace glyphrun
