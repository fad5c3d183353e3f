#pragma once
// Horizontal rules inside a snippet body: a line of U+2500 only, as the editor stores it,
// and the hand-typed rules ("---", "===", ...) that the editor turns into one.

#include <glyphrun/glyphrun_export.h>

#include <QString>
#include <QStringView>

namespace glyphrun {

// The stored form of a separator line: 24 times U+2500 BOX DRAWINGS LIGHT HORIZONTAL.
inline const QString SEPARATOR_LINE = QString(24, QChar(0x2500));

// True when the line (without its line break) has at least 3 code points, all U+2500.
GLYPHRUN_EXPORT bool is_separator_line(QStringView line);

// True when the whole line is optional white space, then three or more of one and the same
// character out of "-", "_", "=", U+2500, U+2501 and U+2014, then optional white space.
GLYPHRUN_EXPORT bool looks_like_typed_separator(QStringView line);

} // namespace glyphrun
