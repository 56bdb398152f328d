// CharSet: a set of the 256 byte values as 32 bytes, value c being bit c mod 8
// (least significant first) of byte c div 8; and the editor's predefined sets.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/keyboard.h"
#include "platform/mouse.h"

struct CharSet {
  std::array<uint8_t, 32> bits{};

  constexpr bool Has(uint8_t c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
  constexpr void Add(uint8_t c) { bits[c >> 3] = uint8_t(bits[c >> 3] | (1u << (c & 7))); }
  constexpr void AddRange(uint8_t first, uint8_t last) {
    for (unsigned c = first; c <= last; ++c) Add(uint8_t(c));
  }
};

constexpr CharSet operator+(CharSet a, const CharSet& b) {
  for (int i = 0; i < 32; ++i) a.bits[i] = uint8_t(a.bits[i] | b.bits[i]);
  return a;
}

constexpr CharSet MakeSet(std::initializer_list<uint8_t> members) {
  CharSet s;
  for (uint8_t c : members) s.Add(c);
  return s;
}
constexpr CharSet MakeRange(uint8_t first, uint8_t last) {
  CharSet s;
  s.AddRange(first, last);
  return s;
}

inline constexpr CharSet NoChars{};
inline constexpr CharSet DigitChars = MakeRange('0', '9');
inline constexpr CharSet UpperChars = MakeRange('A', 'Z');
inline constexpr CharSet LowerChars = MakeRange('a', 'z');
inline constexpr CharSet LetterChars = UpperChars + LowerChars;
inline constexpr CharSet AlnumChars = DigitChars + LetterChars;
inline constexpr CharSet BlankChar = MakeSet({' '});
inline constexpr CharSet BlankDigitChars = BlankChar + DigitChars;
inline constexpr CharSet BlankUpperChars = BlankChar + UpperChars;
inline constexpr CharSet BlankLowerChars = BlankChar + LowerChars;
inline constexpr CharSet BlankLetterChars = BlankChar + LetterChars;
inline constexpr CharSet BlankAlnumChars = BlankChar + AlnumChars;
inline constexpr CharSet PrintableChars = MakeRange(32, 126);
inline constexpr CharSet AsciiChars = MakeRange(0, 126);
inline constexpr CharSet ControlChars = MakeRange(0, 31);
inline constexpr CharSet YesNoChars = MakeSet({'N', 'Y'});
inline constexpr CharSet EscChar = MakeSet({KeyEsc});
inline constexpr CharSet EnterChar = MakeSet({KeyEnter});
// Second codes of extended keys.
inline constexpr CharSet InsScan = MakeSet({ScanIns});
inline constexpr CharSet DelScan = MakeSet({ScanDel});
inline constexpr CharSet HomeScan = MakeSet({ScanHome});
inline constexpr CharSet EndScan = MakeSet({ScanEnd});
inline constexpr CharSet LeftScan = MakeSet({ScanLeft});
inline constexpr CharSet RightScan = MakeSet({ScanRight});
inline constexpr CharSet LeftRightScans = LeftScan + RightScan;
inline constexpr CharSet UpScan = MakeSet({ScanUp});
inline constexpr CharSet DownScan = MakeSet({ScanDown});
inline constexpr CharSet UpDownScans = UpScan + DownScan;
inline constexpr CharSet ArrowScans = UpDownScans + LeftRightScans;
inline constexpr CharSet HomeEndDelScans = HomeScan + EndScan + DelScan;
// A left click outside the field's row ends the entry (endKey ScanMouse).
inline constexpr CharSet MouseScan = MakeSet({ScanMouse});
// What a real number may be typed with (upper-case E only: a typed e is folded).
inline constexpr CharSet RealNumberChars = MakeSet({' ', '+', '-', '.', 'E'}) + DigitChars;
