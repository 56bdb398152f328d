// What the parts of the number texts share: a 128-bit integer for the exact
// products and quotients, and the bits of one type read as another.
#pragma once
#include <cstring>

// The parts' own names stay inside this namespace, so that their short ones
// (Compare, Trim, Small) meet nothing else of the program.
namespace number_text {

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

}  // namespace number_text
