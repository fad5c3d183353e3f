#pragma once
// The snippet text as Word holds it once written: plain with each "\n" a paragraph mark "\r" and
// each U+2028 a manual line break "\x0b", one UTF-16 unit each, so code-point index i of plain
// lies at Word position start + qt_offset(plain, i).

#include <glyphrun/types.h>
#include <hotkeys/hotkeys_export.h>
#include <platform/automation.h>

#include <QList>
#include <QString>

namespace hotkeys {

// One line of plain (split at "\n"), with its start and length in code points.
struct PlainLine {
    QString text;
    qsizetype start = 0;
    qsizetype length = 0;
};

// Every line of plain; an empty plain gives one empty line.
HOTKEYS_TEST_EXPORT QList<PlainLine> plain_lines(const QString &plain);

// Word position of code-point index i of plain for text inserted at start.
qint64 word_position(qint64 start, const QString &plain, qsizetype index);

// The text Word is given for plain.
HOTKEYS_TEST_EXPORT platform::Text word_text(const QString &plain);

// doc.Range(a, b): Word positions a to b, b excluded.
platform::Object word_range(const platform::Object &doc, qint64 a, qint64 b);

// The font runs Word may be given: valid, and no internal system family.
QList<glyphrun::FontRun> usable_font_runs(const QJsonArray &font_runs, qsizetype text_len);
// The size runs Word may be given: valid, snapped to half points, above 0 and at most 999.
QList<glyphrun::SizeRun> usable_size_runs(const QJsonArray &size_runs, qsizetype text_len);

} // namespace hotkeys
