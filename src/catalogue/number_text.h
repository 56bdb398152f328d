// The text forms of numbers: the scientific form of a real for a field width,
// the decimal form of an integer, and the readers with their error positions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Scientific form: sign (blank or "-"), n = width - 8 significant digits
// (2..18), "E", exponent sign and four exponent digits, blanks before it up to
// the width. Width 23 gives " 8.64000000000000E+0004" for 86400.
std::string RealToText(double x, int width);
// "-" and the digits of the magnitude, blanks before it up to the width.
std::string IntToText(int32_t n, int width);

// Text to number. errorPos is 0 on success, else the 1-based position of the
// first character not taken (the value is then 0). The real is computed with a
// 64-bit mantissa and rounded to double; a value beyond the double range but
// inside the extended range is stored as the largest double with its sign.
// Both roundings are done in integer arithmetic, so that every machine gives
// the same bits whatever its long double is.
double TextToReal(std::string_view text, uint16_t& errorPos);
int32_t TextToInt(std::string_view text, uint16_t& errorPos);

// The interchangeable cores of the conversions. RealToText and TextToReal pick
// one in one place; the tests hold each pair to the same results on every
// machine, including those where only one of them is used.

// True where the standard library formats a double with a precision, so that
// RealToText takes its digits from std::to_chars.
bool LibraryHasDigits();
// RealToText with the digits from exact integer arithmetic of our own, the
// source used where the library has none.
std::string RealToTextFromExactDigits(double x, int width);
// TextToReal with every value computed by exact integer arithmetic, never by
// its fast path: the slower judge the fast path must agree with.
double TextToRealExactly(std::string_view text, uint16_t& errorPos);
