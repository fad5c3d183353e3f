#include <glyphrun/codec.h>

#include <glyphrun/alphabet.h>

#include "code_points.h"
#include "units.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glyphrun {

namespace {

using detail::append_code_point;
using detail::is_alnum;

// A style state packed in bits. A space, punctuation mark or lone combining mark cannot carry
// bold or italic: NEUTRAL marks one without an underline mark, which takes its neighbours'
// whole style, OPEN one with an underline mark, which takes their bold and italic.
enum : std::uint8_t { BOLD = 1, ITALIC = 2, UNDERLINE = 4, NEUTRAL = 8, OPEN = 16 };

bool is_open(std::uint8_t state) { return state & (NEUTRAL | OPEN); }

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
// take the whole style of their nearest neighbours when those two are equal, else none. So
// styled words rejoin across the spaces and punctuation between them, underlined or not.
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
            const std::uint8_t fill = (j > 0 && stop < n && states[j - 1] == states[stop]) ? states[stop] : 0;
            std::fill(states.begin() + qsizetype(j), states.begin() + qsizetype(stop), fill);
            j = stop;
        }
        k = end;
    }
}

} // namespace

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
    Decoded result;
    result.plain.reserve(text.size());
    std::vector<std::uint8_t> states;
    states.reserve(size_t(text.size()));
    detail::for_each_unit(text, [&](const detail::Unit &unit) {
        const CharState read = char_state(unit.base);
        std::uint8_t state = pack(read.bold, read.italic, unit.underline);
        if (state == UNDERLINE && !is_alnum(unit.base)) {
            // A mark standing after its underlined letter belongs to that letter; other
            // underlined spaces and punctuation take bold and italic from their neighbours.
            const bool on_letter = detail::is_unit_mark(unit.base) && !states.empty() && !is_open(states.back());
            state = on_letter ? std::uint8_t((states.back() & (BOLD | ITALIC)) | UNDERLINE) : std::uint8_t(OPEN);
        } else if (state == 0 && !is_alnum(unit.base)) {
            state = NEUTRAL;
        }
        states.insert(states.end(), size_t(detail::append_decoded(result.plain, unit)), state);
    });
    fill_open_stretches(states);

    const size_t n = states.size();
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && states[end] == states[start])
            ++end;
        if (const std::uint8_t s = states[start])
            result.style_runs.append({qsizetype(start), qsizetype(end), bool(s & BOLD), bool(s & ITALIC),
                                      bool(s & UNDERLINE)});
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

QString underline_units(QStringView text, const QList<std::pair<qsizetype, qsizetype>> &ranges)
{
    std::vector<bool> wanted;
    for (const auto &[start, end] : ranges) {
        if (end > qsizetype(wanted.size()))
            wanted.resize(size_t(end), false);
        for (qsizetype k = std::max<qsizetype>(start, 0); k < end; ++k)
            wanted[size_t(k)] = true;
    }
    QString out;
    out.reserve(text.size() + qsizetype(wanted.size()));
    qsizetype copied = 0; // UTF-16 units of text already in out
    qsizetype plain_pos = 0;
    detail::for_each_unit(text, [&](const detail::Unit &unit) {
        const qsizetype from = plain_pos;
        plain_pos += detail::decoded_size(unit);
        if (unit.underline)
            return;
        const qsizetype to = std::min(plain_pos, qsizetype(wanted.size()));
        if (std::none_of(wanted.begin() + std::min(from, to), wanted.begin() + to, [](bool w) { return w; }))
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
    detail::for_each_unit(text, [&](const detail::Unit &unit) {
        offs.insert(offs.size(), detail::decoded_size(unit), unit.index);
    });
    for (qsizetype i = 0; i < text.size(); ++length)
        detail::next_code_point(text, i);
    offs.append(length);
    return offs;
}

} // namespace glyphrun
