// The fast paths of the number texts: a decimal times a power of ten taken
// from a table of 128-bit approximations, with a bound on their error that
// tells when the product alone settles the rounding. Where it cannot tell, the
// caller takes the exact path.
#pragma once
#include <cstdint>

#include "catalogue/number_bits.h"

namespace number_text {

// mantissa x 2^exponent, with the top bit of the mantissa set.
struct Extended {
  uint64_t mantissa;
  int64_t exponent;
};

// w x 10^q rounded to 64 bits, for w nonzero and q inside the table (10^-342
// to 10^342); false when the product lies too near a rounding boundary to tell.
bool FastExtended(uint64_t w, int q, Extended& result);

// significand x 2^binary x 10^scale: its integer part, and whether it rounds
// up from there (to nearest, ties to even).
struct Scaled {
  uint128 whole;
  bool up;
};

// The same from the table's product, for a value from 10^16 to 10^20; false
// when the product lies too near an integer or a midpoint to tell, or the
// scale lies outside the table.
bool ScaleByTable(uint64_t significand, int binary, int scale, Scaled& result);

}  // namespace number_text
