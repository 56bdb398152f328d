#include "catalogue/number_text.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 uint128;

// The bits of one type as another, by copy: the browser's C++ library has no
// std::bit_cast.
template <typename To, typename From>
To BitsAs(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

constexpr int ExactDigitCount = 18;
constexpr int32_t ExponentBound = 4998;
constexpr uint32_t LargestDecimal = 2147483647;

// ---------------------------------------------------------------------------
// Natural numbers of any size, for the exact paths: a few operations on
// little-endian 32-bit limbs, with no zero limb on top (no limbs is zero).

struct BigNumber {
  std::vector<uint32_t> limbs;
};

void Trim(BigNumber& a) {
  while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
}

void MultiplyAdd(BigNumber& a, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : a.limbs) {
    const uint64_t product = uint64_t(limb) * factor + carry;
    limb = uint32_t(product);
    carry = product >> 32;
  }
  if (carry != 0) a.limbs.push_back(uint32_t(carry));
}

void MultiplyByPowerOfFive(BigNumber& a, int64_t n) {
  constexpr uint32_t FiveTo13 = 1220703125;
  for (; n >= 13; n -= 13) MultiplyAdd(a, FiveTo13, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplyAdd(a, rest, 0);
}

BigNumber Small(uint64_t value) {
  BigNumber a;
  for (; value != 0; value >>= 32) a.limbs.push_back(uint32_t(value));
  return a;
}

int64_t BitLength(const BigNumber& a) {
  if (a.limbs.empty()) return 0;
  return 32 * int64_t(a.limbs.size()) - std::countl_zero(a.limbs.back());
}

void ShiftLeft(BigNumber& a, int64_t bits) {
  if (a.limbs.empty() || bits <= 0) return;
  const int part = int(bits % 32);
  if (part != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : a.limbs) {
      const uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) a.limbs.push_back(carry);
  }
  a.limbs.insert(a.limbs.begin(), size_t(bits / 32), 0);
}

// Drops the low bits; the caller knows whether they held anything.
void ShiftRight(BigNumber& a, int64_t bits) {
  const size_t whole = size_t(bits / 32);
  if (whole >= a.limbs.size()) {
    a.limbs.clear();
    return;
  }
  a.limbs.erase(a.limbs.begin(), a.limbs.begin() + std::ptrdiff_t(whole));
  const int part = int(bits % 32);
  if (part != 0) {
    for (size_t i = 0; i < a.limbs.size(); ++i) {
      const uint32_t above = i + 1 < a.limbs.size() ? a.limbs[i + 1] << (32 - part) : 0;
      a.limbs[i] = (a.limbs[i] >> part) | above;
    }
  }
  Trim(a);
}

int Compare(const BigNumber& a, const BigNumber& b) {
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (size_t i = a.limbs.size(); i-- > 0;)
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  return 0;
}

// a -= b, for a >= b.
void Subtract(BigNumber& a, const BigNumber& b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.limbs.size(); ++i) {
    const int64_t difference = int64_t(a.limbs[i]) - (i < b.limbs.size() ? b.limbs[i] : 0) - borrow;
    borrow = difference < 0;
    a.limbs[i] = uint32_t(difference + (borrow << 32));
  }
  Trim(a);
}

uint128 LowBits(const BigNumber& a) {
  uint128 value = 0;
  for (size_t i = std::min<size_t>(a.limbs.size(), 4); i-- > 0;) value = (value << 32) | a.limbs[i];
  return value;
}

// floor(a / b) by binary long division, which the caller knows to lie below
// 2^bits (bits at most 128); inexact tells whether a remainder was left.
uint128 Quotient(BigNumber a, BigNumber b, int bits, bool& inexact) {
  ShiftLeft(b, bits - 1);
  uint128 quotient = 0;
  for (int i = bits - 1; i >= 0; --i) {
    if (Compare(a, b) >= 0) {
      Subtract(a, b);
      quotient |= uint128(1) << i;
    }
    ShiftRight(b, 1);
  }
  inexact = !a.limbs.empty();
  return quotient;
}

// ---------------------------------------------------------------------------
// The two roundings of a decimal value: to the 64-bit mantissa of the
// extended format, then to double. Both are done on integers.

// mantissa x 2^exponent, with the top bit of the mantissa set.
struct Extended {
  uint64_t mantissa;
  int64_t exponent;
};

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
// The fast path: a decimal of at most 19 digits times a power of ten taken
// from a table of 128-bit approximations, with a bound on their error that
// tells when the product alone settles the rounding.

// 10^q is about significand x 2^binaryExponent, the significand's top bit
// set; exact says there is no error, else the true significand lies below
// significand + 1.
struct PowerOfTen {
  uint128 significand;
  int32_t binaryExponent;
  bool exact;
};

constexpr int SmallestTablePower = -342;  // for 19 digits whose value reaches 10^-324
constexpr int LargestTablePower = 342;     // 10^(17 - E) for the least double, E estimated one low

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

// w x 10^q rounded to 64 bits, for w nonzero and q inside the table; false
// when the product lies too near a rounding boundary to tell.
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
      const bool fast = !m.tailNonzero && lead <= 308 &&
                        FastExtended(m.leading, int(leadingPower), value);
      if (!fast) value = ExactExtended(text.substr(m.first, m.end - m.first), power);
    }
    // Beyond the extended range. An underflow merely gives a tiny value or 0.
    if (BeyondExtendedRange(value)) return Refused<double>(errorPos, i);
    magnitude = ToDouble(value);
  }
  errorPos = 0;
  return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// Digits of a double.

constexpr uint64_t TenTo17 = 100000000000000000;
constexpr uint64_t TenTo18 = 1000000000000000000;

// The first 18 significant digits of a finite, nonzero magnitude, its exact
// value rounded once to nearest with ties to even: magnitude is about
// d0.d1...d17 x 10^exponent with d0 nonzero.
struct SignificantDigits {
  char digits[ExactDigitCount];
  int exponent;
};

SignificantDigits DigitsOf(uint64_t n, int exponent) {
  SignificantDigits result{};
  for (int i = ExactDigitCount - 1; i >= 0; --i, n /= 10) result.digits[i] = char('0' + n % 10);
  result.exponent = exponent;
  return result;
}

// significand x 2^binary x 10^scale: its integer part, and whether it rounds
// up from there (to nearest, ties to even).
struct Scaled {
  uint128 whole;
  bool up;
};

Scaled ScaleExactly(uint64_t significand, int binary, int scale) {
  BigNumber numerator = Small(significand), denominator = Small(1);
  ShiftLeft(binary >= 0 ? numerator : denominator, binary >= 0 ? binary : -binary);
  BigNumber& tens = scale >= 0 ? numerator : denominator;
  MultiplyByPowerOfFive(tens, scale >= 0 ? scale : -scale);
  ShiftLeft(tens, scale >= 0 ? scale : -scale);
  // Twice the scaled value, so that its last bit is the rounding bit. The
  // caller's estimate keeps the value below 10^20.
  ShiftLeft(numerator, 1);
  bool inexact = false;
  const uint128 twice = Quotient(std::move(numerator), std::move(denominator), 70, inexact);
  const uint128 whole = twice >> 1;
  return {whole, (twice & 1) != 0 && (inexact || (whole & 1) != 0)};
}

// The same from the table's product, for a value from 10^16 to 10^20; false
// when the product lies too near an integer or a midpoint to tell.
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

template <typename Real>
concept LibraryFormatsPrecision =
    requires(char* p, Real x) { std::to_chars(p, p, x, std::chars_format::scientific, 17); };

SignificantDigits ExactDigits(double magnitude) {
  // magnitude = significand x 2^binary, then digits = the nearest integer to
  // magnitude x 10^(17 - E), ties to even, where 10^E <= magnitude < 10^(E+1).
  const uint64_t bits = BitsAs<uint64_t>(std::fabs(magnitude));
  const int field = int(bits >> 52);
  const uint64_t significand = field == 0 ? bits : (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  const int binary = field == 0 ? -1074 : field - 1075;
  // magnitude lies in [2^top, 2^(top+1)), so E is this estimate or one more;
  // 78913 / 2^18 is a little above log10(2), and the loop mends the rest.
  const int top = 63 - std::countl_zero(significand) + binary;
  int exponent = (top * 78913) >> 18;
  bool byTable = true;
  for (;;) {
    const int scale = ExactDigitCount - 1 - exponent;
    Scaled scaled{};
    if (!byTable || !ScaleByTable(significand, binary, scale, scaled)) {
      byTable = false;  // once the product could not tell, the exact arithmetic decides every step
      scaled = ScaleExactly(significand, binary, scale);
    }
    if (scaled.whole < TenTo17) {
      --exponent;
    } else if (scaled.whole >= TenTo18) {
      ++exponent;
    } else {
      const uint64_t n = uint64_t(scaled.whole);
      if (scaled.up && n + 1 == TenTo18) return DigitsOf(TenTo17, exponent + 1);
      return DigitsOf(n + (scaled.up ? 1 : 0), exponent);
    }
  }
}

// Room that the digit writers need behind their pointer: "d.ddddddddddddddddde-308".
constexpr size_t DigitRoom = 32;

// Write d0 "." d1 ... d17 of a finite, nonzero magnitude at `at` (19
// characters, more may follow) and give the exponent.
int WriteExactDigits(char* at, double magnitude) {
  const SignificantDigits d = ExactDigits(magnitude);
  at[0] = d.digits[0];
  at[1] = '.';
  std::memcpy(at + 2, d.digits + 1, ExactDigitCount - 1);
  return d.exponent;
}

// Where the library has them its digits are written in place, which is what
// keeps RealToText close to the speed of to_chars itself.
template <typename Real>
int WriteLibraryDigits(char* at, Real magnitude) {
  if constexpr (LibraryFormatsPrecision<Real>) {
    const char* end = std::to_chars(at, at + DigitRoom, magnitude, std::chars_format::scientific,
                                    ExactDigitCount - 1).ptr;
    const char* e = at + 1 + ExactDigitCount;  // at the 'e'; two or three digits follow its sign
    int exponent = (e[2] - '0') * 10 + (e[3] - '0');
    if (end - e == 5) exponent = exponent * 10 + (e[4] - '0');
    return e[1] == '-' ? -exponent : exponent;
  } else {
    return WriteExactDigits(at, magnitude);
  }
}

std::string PaddedTo(std::string_view text, int width) {
  const size_t blanks = width > 0 && size_t(width) > text.size() ? size_t(width) - text.size() : 0;
  if (blanks == 0) return std::string(text);
  std::string result(blanks + text.size(), ' ');
  std::memcpy(result.data() + blanks, text.data(), text.size());
  return result;
}

template <bool exactDigits>
std::string TextOfReal(double x, int width) {
  // The width is bounded before the eight characters around the digits are
  // taken off, so that no width, however far below zero, overflows.
  const int n = std::clamp(width, 2 + 8, ExactDigitCount + 8) - 8;
  // A catalogue value is always finite; these texts only keep a display of a
  // diverged simulation from stopping the program. A NaN has no sign to show,
  // though 0/0 sets its sign bit.
  const uint64_t bits = BitsAs<uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  if ((~bits & (uint64_t(0x7FF) << 52)) == 0) {
    if ((bits << 12) != 0) return PaddedTo(" NAN", width);
    return PaddedTo(negative ? "-INF" : " INF", width);
  }

  // The text is built where it stands: the sign, then d0 "." d1 ... d17 from
  // the digit writer, of which d1 ... d(n-1) stay where they are and "E" and
  // the exponent overwrite the rest.
  char text[1 + DigitRoom];
  text[0] = negative ? '-' : ' ';
  char* const digits = text + 1;  // digits[0] is d0, digits[1] the point, d(i) at digits[i + 1]
  int exponent = 0;
  if (x == 0) {
    std::memset(digits, '0', ExactDigitCount + 1);
    digits[1] = '.';
  } else {
    const double magnitude = BitsAs<double>(bits & ~(uint64_t(1) << 63));
    exponent = exactDigits ? WriteExactDigits(digits, magnitude) : WriteLibraryDigits(digits, magnitude);
    // The second rounding, on the digit string: a first dropped digit of 5 or
    // more rounds up, whatever follows it.
    // The last kept digit, d(n-1) with n - 1 >= 1, takes the carry without a
    // branch, which random digits would mispredict half the time; only a
    // carry out of a nine takes the loop.
    auto digit = [digits](int i) -> char& { return digits[i + (i > 0 ? 1 : 0)]; };
    if (n < ExactDigitCount) {
      digit(n - 1) = char(digit(n - 1) + (digit(n) >= '5' ? 1 : 0));
      if (digit(n - 1) > '9') {
        int i = n - 1;
        digit(i--) = '0';
        while (i >= 0 && digit(i) == '9') digit(i--) = '0';
        if (i >= 0) {
          ++digit(i);
        } else {
          digits[0] = '1';
          ++exponent;
        }
      }
    }
  }
  char* out = digits + n + 1;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  // A double's decimal exponent has at most three digits.
  const int e = std::abs(exponent);
  *out++ = '0';
  *out++ = char('0' + e / 100);
  *out++ = char('0' + e / 10 % 10);
  *out = char('0' + e % 10);
  // The string is made once, from the finished text: a width beyond the text
  // is rare.
  const size_t length = size_t(n) + 8;
  if (width <= int(length)) return std::string(text, length);
  return PaddedTo(std::string_view(text, length), width);
}

}  // namespace

bool LibraryHasDigits() { return LibraryFormatsPrecision<double>; }

std::string RealToText(double x, int width) { return TextOfReal<false>(x, width); }

std::string RealToTextFromExactDigits(double x, int width) { return TextOfReal<true>(x, width); }

std::string IntToText(int32_t n, int width) {
  char buffer[12];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  return PaddedTo(std::string_view(buffer, size_t(end - buffer)), width);
}

double TextToReal(std::string_view text, uint16_t& errorPos) { return ConvertText(text, errorPos, false); }

double TextToRealExactly(std::string_view text, uint16_t& errorPos) { return ConvertText(text, errorPos, true); }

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
