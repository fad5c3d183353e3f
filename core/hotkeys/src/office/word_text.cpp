/*
 * Turns the snippet's plain text into what Word is given and maps its code-point indices to Word
 * positions counted from the insertion start. It also filters the snippet's font and size runs
 * down to those Word may receive. plain_lines and word_position share one rule: each line break
 * stays one unit in Word.
 */
#include "word_text.h"

#include <glyphrun/code_points.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

namespace hotkeys {

QList<PlainLine> plain_lines(const QString &plain)
{
    QList<PlainLine> lines;
    qsizetype start = 0;
    for (const QString &text : plain.split(u'\n')) {
        const qsizetype length = glyphrun::code_point_count(text);
        lines.append({text, start, length});
        // The +1 counts the "\n" that split() removed: for "ab\nc" the lines start at 0 and 3.
        start += length + 1;
    }
    return lines;
}

qint64 word_position(qint64 start, const QString &plain, qsizetype index)
{
    return start + glyphrun::qt_offset(plain, index);
}

platform::Text word_text(const QString &plain)
{
    QString text = plain;
    // Each replacement swaps one UTF-16 unit for one, so qt_offset on plain stays the Word offset.
    text.replace(u'\n', u'\r').replace(QChar(0x2028), u'\v');
    return text.toStdU16String();
}

platform::Object word_range(const platform::Object &doc, qint64 a, qint64 b)
{
    return doc.call_object(u"Range", {a, b});
}

QList<glyphrun::FontRun> usable_font_runs(const QJsonArray &font_runs, qsizetype text_len)
{
    QList<glyphrun::FontRun> usable;
    for (const glyphrun::FontRun &run : glyphrun::valid_font_runs(font_runs, text_len)) {
        if (!glyphrun::looks_like_system_font(run.value))
            usable.append(run);
    }
    return usable;
}

QList<glyphrun::SizeRun> usable_size_runs(const QJsonArray &size_runs, qsizetype text_len)
{
    QList<glyphrun::SizeRun> usable;
    for (glyphrun::SizeRun run : glyphrun::valid_size_runs(size_runs, text_len)) {
        // valid_size_runs has already dropped sizes that are not finite, which have no half
        // point: such a run is skipped like any other unusable one.
        run.value = glyphrun::snap_size(run.value);
        if (glyphrun::is_usable_point_size(run.value))
            usable.append(run);
    }
    return usable;
}

} // namespace hotkeys
