#pragma once
// Reading the numbers of pasted CSS; they are written back with glyphrun::g_format.

#include <QString>
#include <QStringView>

#include <optional>

namespace shellview::detail {

// A decimal number as a lenient float reader takes it: surrounding white space, a sign, digits
// of any script, a fraction, an exponent, "inf" and "nan". None when the text is no number;
// a number too large for a double is infinite.
std::optional<double> parse_css_number(QStringView text);

} // namespace shellview::detail
