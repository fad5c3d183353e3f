#pragma once
// Numbers as the HTML flavour writes them.

#include <glyphrun/number_text.h>

#include <QString>

namespace glyphrun::detail {

using glyphrun::g_format;

// The shortest text that reads back as the same double, ".0" kept on whole values
// ("11.0", "10.5"), exponent form only from 1e16 up or below 1e-4 ("1e+16", "1.5e-05").
QString plain_real(double value);

} // namespace glyphrun::detail
