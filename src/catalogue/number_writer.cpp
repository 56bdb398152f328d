// The writers of the number texts: the scientific form of a real, with its
// digits from the library where it has them, else from exact arithmetic of
// our own, and the decimal form of an integer.
#include "catalogue/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "catalogue/big_number.h"
#include "catalogue/power_table.h"

using namespace number_text;

namespace {

constexpr int ExactDigitCount = 18;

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

template <typename Real>
concept LibraryFormatsPrecision = requires(char* p, Real x) {
  std::to_chars(p, p, x, std::chars_format::scientific, 17);
};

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
    const char* end =
        std::to_chars(at, at + DigitRoom, magnitude, std::chars_format::scientific, ExactDigitCount - 1).ptr;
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
