// Interim, until the number texts stop asking the library for it: the
// browser's C++ library has no floating-point std::to_chars with a precision.
// Its printf is exact, so the same digits come from there.
#pragma once
#ifdef __cplusplus
#include <charconv>
#include <cstdio>
#include <cstring>

namespace std {
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  char text[400];
  const int length = std::snprintf(text, sizeof text, format == chars_format::scientific ? "%.*e" : "%.*f",
                                   precision, value);
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, size_t(length));
  return {first + length, errc{}};
}
}  // namespace std
#endif
