#pragma once
// The stored text of a snippet body ("encoded text") and its conversion to plain text with
// style runs and back. Styles live in the characters themselves: styled letters from the
// alphabet, and U+0332 COMBINING LOW LINE after every underlined unit (a base code point with
// its combining marks).

#include <glyphrun/glyphrun_export.h>
#include <glyphrun/types.h>

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <utility>

namespace glyphrun {

// The underline mark of the encoded text.
inline constexpr char32_t UL = 0x0332;

// One stretch of plain text in one style. Precomposed accented Latin letters are written
// decomposed; with bold and italic both false, styled letters go back to ASCII.
GLYPHRUN_EXPORT QString encode_run(QStringView text, bool bold = false, bool italic = false, bool underline = false);

struct Decoded {
    QString plain;
    QList<StyleRun> style_runs;
    friend bool operator==(const Decoded &, const Decoded &) = default;
};

// The plain text and its style runs (ascending, not overlapping, offsets in code points).
// Spaces, punctuation and lone combining marks cannot carry bold or italic: they take them
// from their neighbours when both sides agree, and those without an underline mark take the
// neighbours' whole style that way. A combining mark standing after its underlined letter
// takes the letter's bold and italic.
GLYPHRUN_EXPORT Decoded decode_runs(QStringView text);

// Stretches of plain text: {start, end}, code-point offsets, end excluded.
using Ranges = QList<std::pair<qsizetype, qsizetype>>;

// decode_runs with some units read as underlined, chosen from the plain text: underlined is
// called once with it, and the result is decode_runs(underline_units(text, ranges)) for the
// ranges it returns, without writing the marks.
GLYPHRUN_EXPORT Decoded decode_runs(QStringView text, const std::function<Ranges(const QString &plain)> &underlined);

// The encoded text of plain styled by runs (offsets in code points; later runs override
// earlier ones; offsets outside the text are clamped): each code point as encode_run writes
// it in its own style, so every underlined unit gets its mark. decode_runs gives back plain
// and the runs the format can hold: bold or italic on a space or punctuation mark survives
// only between neighbours that share it, a combining mark after a letter that is not
// underlined shares the letter's unit and style, and one after an underlined letter shares
// its bold and italic.
GLYPHRUN_EXPORT QString encode_runs(QStringView plain, const QList<StyleRun> &runs);

// The encoded text with an underline mark added to every unit that yields a code point of
// decode_runs(text).plain inside one of ranges; the plain text stays the same. A unit held by
// a range only in part is underlined whole, as it is once written again.
GLYPHRUN_EXPORT QString underline_units(QStringView text, const Ranges &ranges);

// For each code point of decode_runs(text).plain, the code-point index in text of the unit it
// was read from; then the length of text in code points.
GLYPHRUN_EXPORT QList<qsizetype> encoded_offsets(QStringView text);

} // namespace glyphrun
