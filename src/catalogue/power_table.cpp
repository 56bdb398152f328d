#include "catalogue/power_table.h"

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "catalogue/big_number.h"

namespace number_text {

namespace {

// 10^q is about significand x 2^binaryExponent, the significand's top bit
// set; exact says there is no error, else the true significand lies below
// significand + 1.
struct PowerOfTen {
  uint128 significand;
  int32_t binaryExponent;
  bool exact;
};

constexpr int SmallestTablePower = -342;  // for 19 digits whose value reaches 10^-324
constexpr int LargestTablePower = 342;    // 10^(17 - E) for the least double, E estimated one low

std::vector<PowerOfTen> BuildPowersOfTen() {
  std::vector<PowerOfTen> table;
  for (int q = SmallestTablePower; q <= LargestTablePower; ++q) {
    BigNumber five = Small(1);
    MultiplyByPowerOfFive(five, q < 0 ? -q : q);
    const int64_t length = BitLength(five);
    if (q >= 0) {
      // 10^q = 5^q x 2^q: the top 128 bits of 5^q, exact while it fits.
      if (length <= 128) {
        table.push_back({LowBits(five) << (128 - length), int32_t(q + length - 128), true});
      } else {
        ShiftRight(five, length - 128);
        table.push_back({LowBits(five), int32_t(q + length - 128), false});
      }
    } else {
      // 10^q = 2^q / 5^-q: floor(2^k / 5^-q) with k chosen for 128 bits.
      const int64_t k = length + 127;
      BigNumber power = Small(1);
      ShiftLeft(power, k);
      bool inexact = false;
      const uint128 significand = Quotient(std::move(power), std::move(five), 128, inexact);
      table.push_back({significand, int32_t(q - k), false});
    }
  }
  return table;
}

const PowerOfTen& PowerOfTenFor(int q) {
  static const std::vector<PowerOfTen> table = BuildPowersOfTen();
  return table[size_t(q - SmallestTablePower)];
}

}  // namespace

bool FastExtended(uint64_t w, int q, Extended& result) {
  const PowerOfTen& power = PowerOfTenFor(q);
  const int shift = std::countl_zero(w);
  const uint64_t normalised = w << shift;
  // The 192-bit product normalised x significand: high holds its top 128 bits.
  const uint128 low = uint128(normalised) * uint64_t(power.significand);
  const uint128 high = uint128(normalised) * uint64_t(power.significand >> 64) + (low >> 64);
  // The product lies in [2^190, 2^192); 64 bits are kept, 127 or 128 dropped.
  const bool topBit = (high >> 127) != 0;
  const int dropped = topBit ? 128 : 127;
  uint64_t mantissa = uint64_t(high >> (dropped - 64));
  const uint128 rest = ((topBit ? high : high & ((uint128(1) << 63) - 1)) << 64) | uint64_t(low);
  const uint128 half = uint128(1) << (dropped - 1);
  int64_t exponent = int64_t(power.binaryExponent) - shift + dropped;
  bool up;
  if (power.exact) {
    up = rest > half || (rest == half && (mantissa & 1) != 0);
  } else if (rest > half) {
    // The true product lies at or above the computed one.
    up = true;
  } else if (rest <= half - normalised) {
    // ... and below it plus normalised, the most the table's error adds.
    up = false;
  } else {
    return false;
  }
  if (up && ++mantissa == 0) {
    mantissa = uint64_t(1) << 63;
    ++exponent;
  }
  result = {mantissa, exponent};
  return true;
}

bool ScaleByTable(uint64_t significand, int binary, int scale, Scaled& result) {
  if (scale < SmallestTablePower || scale > LargestTablePower) return false;
  const PowerOfTen& power = PowerOfTenFor(scale);
  const int shift = std::countl_zero(significand);
  const uint64_t normalised = significand << shift;
  const uint128 low = uint128(normalised) * uint64_t(power.significand);
  const uint128 high = uint128(normalised) * uint64_t(power.significand >> 64) + (low >> 64);
  // The scaled value is the 192-bit product over 2^fractionBits; of these,
  // the top ones are the low bits of `high`, whose units (2^64 of the
  // product) are all the precision needed: the true product lies less than
  // two units above the one computed, one for the bits below and one for the
  // table's error.
  const int fractionBits = -(binary - shift + power.binaryExponent) - 64;
  if (fractionBits < 2 || fractionBits > 127) return false;
  const uint128 one = uint128(1) << fractionBits;
  const uint128 half = one >> 1;
  const uint128 fraction = high & (one - 1);
  if (fraction + 2 > one) return false;  // the integer part may be one more
  if (fraction > half) {
    result = {high >> fractionBits, true};
  } else if (fraction + 2 <= half) {
    result = {high >> fractionBits, false};
  } else {
    return false;
  }
  return true;
}

}  // namespace number_text
