#include "catalogue/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Digits that to_chars gives for a double: d0 and 17 more, the exact value
// rounded once to nearest, ties to even.
constexpr int ExactDigits = 18;
constexpr int32_t ExponentBound = 4998;
constexpr uint32_t LargestDecimal = 2147483647;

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

std::string PaddedTo(std::string text, int width) {
  if (width > 0 && size_t(width) > text.size()) text.insert(0, size_t(width) - text.size(), ' ');
  return text;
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

// The decimal integer `digits` times ten to `exponent`, rounded once to the
// 64-bit mantissa of long double. The text handed to strtold holds no decimal
// point, so the locale's radix character never matters.
long double ExtendedValue(std::string_view digits, int64_t exponent) {
  char small[96];  // a body-file token's digits fit; longer ones go to the heap
  std::string large;
  const size_t needed = digits.size() + 24;
  char* text = small;
  if (needed > sizeof small) {
    large.resize(needed);
    text = large.data();
  }
  char* end = digits.empty() ? text + 1 : std::copy(digits.begin(), digits.end(), text);
  if (digits.empty()) text[0] = '0';
  *end++ = 'e';
  end = std::to_chars(end, text + needed - 1, exponent).ptr;
  *end = '\0';
  return std::strtold(text, nullptr);
}

}  // namespace

std::string RealToText(double x, int width) {
  // The width is bounded before the eight characters around the digits are
  // taken off, so that no width, however far below zero, overflows.
  const int n = std::clamp(width, 2 + 8, ExactDigits + 8) - 8;
  // A catalogue value is always finite; these texts only keep a display of a
  // diverged simulation from stopping the program. A NaN has no sign to show,
  // though 0/0 sets its sign bit.
  if (std::isnan(x)) return PaddedTo(" NAN", width);
  std::string text(1, std::signbit(x) ? '-' : ' ');
  if (std::isinf(x)) return PaddedTo(text + "INF", width);

  char digits[ExactDigits];
  int exponent = 0;
  if (x == 0) {
    std::fill(digits, digits + ExactDigits, '0');
  } else {
    char scientific[40];  // "d.ddddddddddddddddde-308"
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(x),
                                   std::chars_format::scientific, ExactDigits - 1).ptr;
    digits[0] = scientific[0];
    std::copy(scientific + 2, scientific + 1 + ExactDigits, digits + 1);
    const char* e = scientific + 1 + ExactDigits;  // at the 'e'
    const bool negativeExponent = e[1] == '-';
    std::from_chars(e + 2, end, exponent);
    if (negativeExponent) exponent = -exponent;
    // The second rounding, on the digit string: a first dropped digit of 5 or
    // more rounds up, whatever follows it.
    if (n < ExactDigits && digits[n] >= '5') {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  text += digits[0];
  text += '.';
  text.append(digits + 1, size_t(n - 1));
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  for (int scale = 1000; scale > 0; scale /= 10) text += char('0' + magnitude / scale % 10);
  return PaddedTo(std::move(text), width);
}

std::string IntToText(int32_t n, int width) {
  char buffer[12];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  return PaddedTo(std::string(buffer, end), width);
}

double TextToReal(std::string_view text, uint16_t& errorPos) {
  size_t i = SkipBlanks(text, 0);
  const bool negative = TakeSign(text, i);

  std::string digits;
  int64_t fractionDigits = 0;
  bool point = false;
  while (i < text.size() && IsDecimalDigit(text[i])) digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i, ++fractionDigits) digits += text[i];
  }
  // A point alone is a mantissa (of value 0); nothing at all is not.
  if (digits.empty() && !point) return Refused<double>(errorPos, i);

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

  const long double value = ExtendedValue(digits, int64_t(exponent) - fractionDigits);
  // Beyond the extended range. An underflow merely gives a tiny value or 0.
  if (std::isinf(value)) return Refused<double>(errorPos, i);
  errorPos = 0;
  // Inside the extended range but beyond the double range: the largest double,
  // so that the catalogue holds only finite values.
  const double magnitude = value > (long double)DBL_MAX ? DBL_MAX : double(value);
  return negative ? -magnitude : magnitude;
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
