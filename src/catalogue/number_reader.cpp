// The readers of the number texts: the syntax of integers and reals, and the
// exact rounding of a decimal to double that judges the table's fast path.
#include "catalogue/number_text.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <limits>
#include <utility>

#include "catalogue/big_number.h"
#include "catalogue/power_table.h"

using namespace number_text;

namespace {

constexpr int32_t ExponentBound = 4998;
constexpr uint32_t LargestDecimal = 2147483647;

// ---------------------------------------------------------------------------
// The two roundings of a decimal value: to the 64-bit mantissa of the
// extended format, then to double. Both are done on integers.

// The largest binary exponents of the extended format and of double, and
// double's least normal one.
constexpr int64_t ExtendedTopExponent = 16383;
constexpr int64_t DoubleTopExponent = 1023;
constexpr int64_t DoubleLeastNormalExponent = -1022;

// (value + a little when inexact) x 2^exponent, rounded to 64 bits, to
// nearest with ties to even. An inexact value has more than 64 bits, so that
// the little left over lies below its rounding bit.
Extended RoundTo64Bits(uint128 value, bool inexact, int64_t exponent) {
  const int length = 128 - (uint64_t(value >> 64) != 0 ? std::countl_zero(uint64_t(value >> 64))
                                                       : 64 + std::countl_zero(uint64_t(value)));
  if (length <= 64) return {uint64_t(value) << (64 - length), exponent - (64 - length)};
  const int dropped = length - 64;
  uint64_t mantissa = uint64_t(value >> dropped);
  const uint128 rest = value & ((uint128(1) << dropped) - 1);
  const uint128 half = uint128(1) << (dropped - 1);
  exponent += dropped;
  if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0))) {
    if (++mantissa == 0) {
      mantissa = uint64_t(1) << 63;
      ++exponent;
    }
  }
  return {mantissa, exponent};
}

bool BeyondExtendedRange(const Extended& value) { return value.exponent + 63 > ExtendedTopExponent; }

// The extended value rounded once more, to double, ties to even, subnormals
// included; beyond the double range it is the largest double, so that the
// catalogue holds only finite values.
double ToDouble(const Extended& value) {
  const int64_t top = value.exponent + 63;
  if (top > DoubleTopExponent) return DBL_MAX;
  // Below the double range the value is under 2^-1075 (a subnormal of the
  // extended format is far smaller still) and rounds to zero.
  const int64_t dropped = top >= DoubleLeastNormalExponent ? 11 : 11 + (DoubleLeastNormalExponent - top);
  if (dropped > 64) return 0;
  uint64_t kept = dropped == 64 ? 0 : value.mantissa >> dropped;
  const uint64_t rest = dropped == 64 ? value.mantissa : value.mantissa & ((uint64_t(1) << dropped) - 1);
  const uint64_t half = uint64_t(1) << (dropped - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (top < DoubleLeastNormalExponent) {
    // A subnormal's bits are its units of 2^-1074; a carry to 2^52 is the
    // least normal double, whose bits are the same number.
    return BitsAs<double>(kept);
  }
  int64_t biased = top + 1023;
  if (kept == uint64_t(1) << 53) {
    kept >>= 1;
    ++biased;
  }
  if (biased > 2046) return DBL_MAX;
  return BitsAs<double>((uint64_t(biased) << 52) | (kept & ((uint64_t(1) << 52) - 1)));
}

// digits x 10^power exactly, rounded to 64 bits. The digit text may hold a
// point and leading zeros; it holds at least one nonzero digit.
Extended ExactExtended(std::string_view digits, int64_t power) {
  BigNumber numerator;
  uint32_t chunk = 0, scale = 1;
  for (char c : digits) {
    if (c < '0' || c > '9') continue;
    chunk = chunk * 10 + uint32_t(c - '0');
    scale *= 10;
    if (scale == 1000000000) {
      MultiplyAdd(numerator, scale, chunk);
      chunk = 0;
      scale = 1;
    }
  }
  if (scale != 1) MultiplyAdd(numerator, scale, chunk);
  // digits x 10^power = numerator / denominator x 2^power.
  BigNumber denominator = Small(1);
  if (power >= 0) {
    MultiplyByPowerOfFive(numerator, power);
  } else {
    MultiplyByPowerOfFive(denominator, -power);
  }
  // Scaled so that the quotient has 66 or 67 bits, at least two beyond the
  // mantissa's 64 for the rounding bit; the remainder tells whether anything
  // lies below.
  const int64_t shift = 66 - (BitLength(numerator) - BitLength(denominator));
  if (shift > 0) {
    ShiftLeft(numerator, shift);
  } else {
    ShiftLeft(denominator, -shift);
  }
  bool inexact = false;
  const uint128 quotient = Quotient(std::move(numerator), std::move(denominator), 67, inexact);
  return RoundTo64Bits(quotient, inexact, power - shift);
}

// ---------------------------------------------------------------------------
// The syntax.

uint16_t ErrorPosition(size_t index) {
  // Positions are 1-based; a text too long to number still reports an error.
  return uint16_t(std::min<size_t>(index + 1, std::numeric_limits<uint16_t>::max()));
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// Takes "+" or "-" at i if it stands there; true for "-".
bool TakeSign(std::string_view text, size_t& i) {
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
  return text[i++] == '-';
}

// The digits of an integer behind its sign: decimal digits up to 2147483647, or
// "$" and hexadecimal digits of at most 32 bits. On success i is behind the
// digits and bits holds the value; on failure errorIndex is the 0-based index of
// the character that was not taken (the text's length when it ended too soon).
bool ScanIntegerDigits(std::string_view text, size_t& i, uint32_t& bits, size_t& errorIndex) {
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  const size_t first = i;
  uint64_t value = 0;
  while (i < text.size()) {
    const int digit = hex ? HexDigitValue(text[i]) : (IsDecimalDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + uint64_t(digit);
    if (value > (hex ? uint64_t(UINT32_MAX) : uint64_t(LargestDecimal))) {
      errorIndex = i;  // the digit that makes the value pass its bound
      return false;
    }
    ++i;
  }
  if (i == first) {
    errorIndex = i;
    return false;
  }
  bits = uint32_t(value);
  return true;
}

// Negation in unsigned arithmetic, so "-$80000000" wraps instead of overflowing.
int32_t Signed(uint32_t bits, bool negative) { return int32_t(negative ? 0u - bits : bits); }

template <typename Number>
Number Refused(uint16_t& errorPos, size_t index) {
  errorPos = ErrorPosition(index);
  return 0;
}

// The mantissa as read: its first 19 significant digits as an integer (all
// that fit 64 bits whatever they are), how many significant digits there are,
// whether any beyond the 19th is nonzero, and where its characters stand.
struct Mantissa {
  uint64_t leading = 0;
  int64_t significant = 0;
  int64_t fractionDigits = 0;
  bool tailNonzero = false;
  size_t first = 0, end = 0;
};

constexpr int64_t LeadingDigits = 19;

void AddDigit(Mantissa& m, char c) {
  if (c == '0' && m.significant == 0) return;  // a leading zero
  if (m.significant < LeadingDigits) {
    m.leading = m.leading * 10 + uint64_t(c - '0');
  } else if (c != '0') {
    m.tailNonzero = true;
  }
  ++m.significant;
}

double ConvertText(std::string_view text, uint16_t& errorPos, bool exactOnly) {
  size_t i = SkipBlanks(text, 0);
  const bool negative = TakeSign(text, i);

  Mantissa m;
  m.first = i;
  for (; i < text.size() && IsDecimalDigit(text[i]); ++i) AddDigit(m, text[i]);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDecimalDigit(text[i]); ++i, ++m.fractionDigits) AddDigit(m, text[i]);
  }
  m.end = i;
  // A point alone is a mantissa (of value 0); nothing at all is not.
  if (m.end == m.first) return Refused<double>(errorPos, i);

  int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const bool negativeExponent = TakeSign(text, i);
    uint32_t bits = 0;
    size_t errorIndex = 0;
    if (!ScanIntegerDigits(text, i, bits, errorIndex)) return Refused<double>(errorPos, errorIndex);
    exponent = Signed(bits, negativeExponent);
  }
  if (i < text.size()) return Refused<double>(errorPos, i);
  if (exponent < -ExponentBound || exponent > ExponentBound) return Refused<double>(errorPos, i);

  double magnitude = 0;
  if (m.significant > 0) {
    // The value is the mantissa's digits times 10^power; its first
    // significant digit stands at 10^lead.
    const int64_t power = int64_t(exponent) - m.fractionDigits;
    const int64_t lead = power + m.significant - 1;
    Extended value{};
    if (exactOnly) {
      value = ExactExtended(text.substr(m.first, m.end - m.first), power);
    } else if (lead >= 4933) {
      // At or above 10^4933, beyond the extended range (about 1.19 x 10^4932).
      return Refused<double>(errorPos, i);
    } else if (lead <= -325) {
      value = {uint64_t(1) << 63, -2000};  // below 10^-324: zero as a double
    } else if (lead >= 309 && lead <= 4931) {
      value = {uint64_t(1) << 63, DoubleTopExponent + 1 - 63};  // beyond DBL_MAX, inside the extended range
    } else {
      const int64_t leadingPower = power + std::max<int64_t>(m.significant - LeadingDigits, 0);
      const bool fast = !m.tailNonzero && lead <= 308 && FastExtended(m.leading, int(leadingPower), value);
      if (!fast) value = ExactExtended(text.substr(m.first, m.end - m.first), power);
    }
    // Beyond the extended range. An underflow merely gives a tiny value or 0.
    if (BeyondExtendedRange(value)) return Refused<double>(errorPos, i);
    magnitude = ToDouble(value);
  }
  errorPos = 0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

double TextToReal(std::string_view text, uint16_t& errorPos) { return ConvertText(text, errorPos, false); }

double TextToRealExactly(std::string_view text, uint16_t& errorPos) {
  return ConvertText(text, errorPos, true);
}

int32_t TextToInt(std::string_view text, uint16_t& errorPos) {
  size_t i = SkipBlanks(text, 0);
  const bool negative = TakeSign(text, i);
  uint32_t bits = 0;
  size_t errorIndex = 0;
  if (!ScanIntegerDigits(text, i, bits, errorIndex)) return Refused<int32_t>(errorPos, errorIndex);
  if (i < text.size()) return Refused<int32_t>(errorPos, i);
  errorPos = 0;
  return Signed(bits, negative);
}
