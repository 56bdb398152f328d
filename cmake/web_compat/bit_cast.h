// Debian's emscripten ships a C++ library that predates std::bit_cast, though
// its compiler has the builtin the library's own bit_cast is made of. Given
// to the tests of the browser build that use it; a newer library has it.
#pragma once
#ifdef __cplusplus
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
