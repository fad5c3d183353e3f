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

// A style state packed in bits; NEUTRAL marks a position that takes its neighbours' style.
enum : std::uint8_t { BOLD = 1, ITALIC = 2, UNDERLINE = 4, NEUTRAL = 8 };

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

// The style that reading gives a base written with the requested bold and italic.
std::uint8_t written_state(char32_t c, std::uint8_t state)
{
    if (!is_alnum(c))
        return (state & UNDERLINE) ? UNDERLINE : NEUTRAL;
    const auto letter = decompose_letter(c);
    const CharState read = char_state(apply(letter ? letter->base : c, state & BOLD, state & ITALIC));
    return pack(read.bold, read.italic, state & UNDERLINE);
}

QList<char32_t> code_points(QStringView s)
{
    QList<char32_t> points;
    points.reserve(s.size());
    for (qsizetype i = 0; i < s.size();)
        points.append(detail::next_code_point(s, i));
    return points;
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
        if (state == 0 && !is_alnum(unit.base))
            state = NEUTRAL;
        states.insert(states.end(), size_t(detail::append_decoded(result.plain, unit)), state);
    });

    // Spaces and punctuation take the style of their neighbours when both sides agree.
    const size_t n = states.size();
    for (size_t k = 0; k < n;) {
        if (states[k] != NEUTRAL) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < n && states[end] == NEUTRAL)
            ++end;
        const std::uint8_t fill = (k > 0 && end < n && states[k - 1] == states[end]) ? states[end] : 0;
        std::fill(states.begin() + qsizetype(k), states.begin() + qsizetype(end), fill);
        k = end;
    }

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
    const QList<char32_t> points = code_points(plain);
    const qsizetype n = points.size();
    std::vector<std::uint8_t> states(size_t(n), 0);
    for (const StyleRun &run : runs) {
        const qsizetype from = std::max<qsizetype>(run.start, 0), to = std::min(run.end, n);
        if (from < to)
            std::fill(states.begin() + from, states.begin() + to, pack(run.bold, run.italic, run.underline));
    }

    // A base and its combining marks are one unit. Only an underline mark can end a unit
    // before its marks, so a mark styled apart from a letter that is not underlined takes the
    // letter's style; after an underlined letter it starts a unit of its own.
    struct WrittenUnit {
        qsizetype from, to;  // code points of plain
        std::uint8_t state, written;
        bool underline_mark;
    };
    std::vector<WrittenUnit> units;
    units.reserve(size_t(n));
    for (qsizetype k = 0; k < n;) {
        const std::uint8_t state = states[size_t(k)];
        qsizetype end = k + 1;
        if (points[k] != UL)
            while (end < n && detail::is_unit_mark(points[end]) && (!(state & UNDERLINE) || states[size_t(end)] == state))
                ++end;
        units.push_back({k, end, state, written_state(points[k], state), bool(state & UNDERLINE)});
        k = end;
    }

    // A space or punctuation mark between two units that are bold or italic and underlined
    // cannot carry the bold or italic itself: left without its underline mark, reading fills
    // it from its equal neighbours, which gives back the whole state.
    for (size_t u = 1; u + 1 < units.size();) {
        const std::uint8_t s = units[u].state;
        const bool fillable = (s & UNDERLINE) && (s & (BOLD | ITALIC)) && !is_alnum(points[units[u].from]);
        if (!fillable || units[u - 1].written != s) {
            ++u;
            continue;
        }
        size_t end = u;
        while (end < units.size() && units[end].state == s && !is_alnum(points[units[end].from]))
            ++end;
        if (end < units.size() && units[end].written == s)
            for (size_t k = u; k < end; ++k)
                units[k].underline_mark = false;
        u = end;
    }

    QString out;
    out.reserve(plain.size() * 3);
    for (const WrittenUnit &unit : units) {
        write_base(out, points[unit.from], unit.state & BOLD, unit.state & ITALIC);
        for (qsizetype k = unit.from + 1; k < unit.to; ++k)
            append_code_point(out, points[k]);
        if (unit.underline_mark)
            out += QChar(char16_t(UL));
    }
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
