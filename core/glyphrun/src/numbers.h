#pragma once
// Decimal rounding of doubles, correctly rounded from the exact binary value with exact
// ties to the even digit (0.125 gives 0.12, 2.675 gives 2.67 since it lies below the tie).

namespace glyphrun::detail {

double round_decimals(double value, int decimals);

} // namespace glyphrun::detail
