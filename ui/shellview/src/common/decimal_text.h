#pragma once
// Decimal text of a double, correctly rounded from its exact binary value with exact ties to
// even (10.25 to one decimal is "10.2"), which QString::number does not do.

#include <QString>

namespace shellview::detail {

QString fixed_decimals(double value, int digits);

} // namespace shellview::detail
