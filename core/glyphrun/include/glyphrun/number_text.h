#pragma once
// Numbers written as text the same way wherever the program writes them.

#include <glyphrun/glyphrun_export.h>

#include <QString>

namespace glyphrun {

// "%g" with six significant digits, whatever the C locale: 12.0 gives "12", 1.8 stays "1.8".
GLYPHRUN_EXPORT QString g_format(double value);

// digits + n, for decimal digits without a sign (any length) and n >= 0: a numbered line may
// start with any number, an order or a year, and the next line counts on from there.
GLYPHRUN_EXPORT QString decimal_plus(QString digits, qint64 n);

} // namespace glyphrun
