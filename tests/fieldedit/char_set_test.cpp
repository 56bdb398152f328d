// The predefined character sets hold exactly the members they are named after.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fieldedit/char_set.h"
#include "platform/keyboard.h"

namespace {

struct SetCase {
  const char* name;
  CharSet set;
  std::vector<std::pair<int, int>> ranges;  // inclusive
};

TEST(CharSetTest, PredefinedSetsHoldExactlyTheirMembers) {
  // clang-format off
  const SetCase cases[] = {
      {"NoChars", NoChars, {}},
      {"DigitChars", DigitChars, {{'0', '9'}}},
      {"UpperChars", UpperChars, {{'A', 'Z'}}},
      {"LowerChars", LowerChars, {{'a', 'z'}}},
      {"LetterChars", LetterChars, {{'A', 'Z'}, {'a', 'z'}}},
      {"AlnumChars", AlnumChars, {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}}},
      {"BlankDigitChars", BlankDigitChars, {{' ', ' '}, {'0', '9'}}},
      {"BlankUpperChars", BlankUpperChars, {{' ', ' '}, {'A', 'Z'}}},
      {"BlankLowerChars", BlankLowerChars, {{' ', ' '}, {'a', 'z'}}},
      {"BlankLetterChars", BlankLetterChars, {{' ', ' '}, {'A', 'Z'}, {'a', 'z'}}},
      {"BlankAlnumChars", BlankAlnumChars, {{' ', ' '}, {'0', '9'}, {'A', 'Z'}, {'a', 'z'}}},
      {"PrintableChars", PrintableChars, {{32, 126}}},
      {"AsciiChars", AsciiChars, {{0, 126}}},
      {"BlankChar", BlankChar, {{' ', ' '}}},
      {"ControlChars", ControlChars, {{0, 31}}},
      {"YesNoChars", YesNoChars, {{'N', 'N'}, {'Y', 'Y'}}},
      {"InsScan", InsScan, {{ScanIns, ScanIns}}},
      {"DelScan", DelScan, {{ScanDel, ScanDel}}},
      {"HomeScan", HomeScan, {{ScanHome, ScanHome}}},
      {"EndScan", EndScan, {{ScanEnd, ScanEnd}}},
      {"LeftScan", LeftScan, {{ScanLeft, ScanLeft}}},
      {"RightScan", RightScan, {{ScanRight, ScanRight}}},
      {"LeftRightScans", LeftRightScans, {{ScanLeft, ScanLeft}, {ScanRight, ScanRight}}},
      {"UpScan", UpScan, {{ScanUp, ScanUp}}},
      {"DownScan", DownScan, {{ScanDown, ScanDown}}},
      {"UpDownScans", UpDownScans, {{ScanUp, ScanUp}, {ScanDown, ScanDown}}},
      {"ArrowScans", ArrowScans, {{ScanUp, ScanUp}, {ScanLeft, ScanLeft}, {ScanRight, ScanRight}, {ScanDown, ScanDown}}},
      {"EscChar", EscChar, {{KeyEsc, KeyEsc}}},
      {"EnterChar", EnterChar, {{KeyEnter, KeyEnter}}},
      {"HomeEndDelScans", HomeEndDelScans, {{ScanHome, ScanHome}, {ScanEnd, ScanEnd}, {ScanDel, ScanDel}}},
      {"RealNumberChars", RealNumberChars,
       {{' ', ' '}, {'+', '+'}, {'-', '-'}, {'.', '.'}, {'0', '9'}, {'E', 'E'}}},
  };
  // clang-format on
  for (const SetCase& c : cases) {
    for (int code = 0; code < 256; ++code) {
      bool member = false;
      for (auto [first, last] : c.ranges) member = member || (code >= first && code <= last);
      EXPECT_EQ(c.set.Has(uint8_t(code)), member) << c.name << ", code " << code;
    }
  }
}

TEST(CharSetTest, BitLayoutIsLeastSignificantFirst) {
  // Value c is bit c mod 8 of byte c div 8: 'A' (65) is bit 1 of byte 8.
  CharSet s = MakeSet({'A', 0, 255});
  EXPECT_EQ(s.bits[8], 0x02);
  EXPECT_EQ(s.bits[0], 0x01);
  EXPECT_EQ(s.bits[31], 0x80);
}

}  // namespace
