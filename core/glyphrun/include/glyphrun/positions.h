#pragma once
// Positions and line tests around an encoded body: code points to UTF-16, the styled-line
// padding of the plain-text flavour, list lines and spaced lines.

#include <glyphrun/glyphrun_export.h>

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace glyphrun {

// A numbered line's prefix, matched at the start of a line: digits (any Unicode decimal
// digit, the sans-serif bold ones included), a full stop and a space.
inline const QRegularExpression NUM_PREFIX_RE{QStringLiteral("(\\d+)\\. "),
                                              QRegularExpression::UseUnicodePropertiesOption};

// The UTF-16 position of code-point index py_index in s; not clamped past the end.
GLYPHRUN_EXPORT qsizetype qt_offset(QStringView s, qsizetype py_index);

// True when a line of an encoded text holds an underline mark or a bold or italic letter.
GLYPHRUN_EXPORT bool line_has_formatting(QStringView line);

// One space before the "\n" of every non-empty styled line, so the complex-script font that
// pasting gives styled letters does not carry into the next paragraph. The last line is
// never padded.
GLYPHRUN_EXPORT QString pad_formatted_line_ends(const QString &text);

// The list marker a line starts with, nothing before it: "• " or NUM_PREFIX_RE ("12. ").
struct ListMarker {
    enum class Kind { None, Bullet, Number };
    Kind kind = Kind::None;
    qsizetype length = 0; // UTF-16 units of the marker, its space included
    QStringView number;   // the digits of a numbered marker, inside the line
};
GLYPHRUN_EXPORT ListMarker list_marker(QStringView line);

// True when the line starts with a list marker.
GLYPHRUN_EXPORT bool is_list_line(QStringView line);

// One flag per line of an encoded text (split at "\n"): whether a paragraph run with a spec
// that cleans to some spacing covers the line's first position in decoded coordinates.
GLYPHRUN_EXPORT QList<bool> spaced_lines(const QStringList &lines, const QJsonValue &para_runs);

} // namespace glyphrun
