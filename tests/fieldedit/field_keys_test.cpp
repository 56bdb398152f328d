// One key at a time into a field entry: what each key does to the working
// value, the cursor and the end of the entry, and exactly how often it beeps.
#include <gtest/gtest.h>

#include <string>

#include "fieldedit/field_editor.h"
#include "fieldedit/field_entry.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/keys.h"
#include "support/mouse.h"

namespace {

struct Options {
  int placeholders = 5;
  bool overwrite = true;
  bool beepWhenFull = false;
  CharSet allowed = PrintableChars;
  CharSet fullExit = NoChars;
  CharSet extendedKeys = NoChars;
};

struct KeyCase {
  const char* name;
  Options options;
  std::string before;
  int cursor;
  Key key;
  std::string after;
  int cursorAfter;
  bool ended;
  size_t beeps;
  int endKey = -1;  // -1: the key's own code
};

FieldEntry MakeEntry(const Options& o, const std::string& working, int cursor) {
  FieldEntry entry;
  entry.tmpl = std::string(size_t(o.placeholders), '~');
  entry.placeholders = o.placeholders;
  entry.overwrite = o.overwrite;
  entry.beepWhenFull = o.beepWhenFull;
  entry.allowed = o.allowed;
  entry.fullExit = o.fullExit;
  entry.extendedKeys = o.extendedKeys;
  entry.working = working;
  entry.cursor = cursor;
  return entry;
}

void RunCases(const KeyCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const KeyCase& c = cases[i];
    SCOPED_TRACE(c.name);
    HeadlessStart();
    FieldEntry entry = MakeEntry(c.options, c.before, c.cursor);
    Press(c.key);
    HandleKey(entry);
    EXPECT_EQ(entry.working, c.after);
    EXPECT_EQ(entry.cursor, c.cursorAfter);
    EXPECT_EQ(entry.ended, c.ended);
    EXPECT_EQ(HeadlessBeepCount(), c.beeps);
    EXPECT_EQ(int(entry.endKey), c.endKey == -1 ? int(c.key.code) : c.endKey);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
}

const Options Insert{.overwrite = false};
const Options Full3{.placeholders = 3};
const Options Full3Insert{.placeholders = 3, .overwrite = false};
const CharSet WithControls = PrintableChars + ControlChars;

TEST(FieldKeysTest, TypedCharacters) {
  // clang-format off
  const KeyCase cases[] = {
      {"appends to an empty value", {}, "", 1, {'A'}, "A", 2, false, 0},
      {"overwrite replaces at the cursor", {}, "ABC", 1, {'x'}, "xBC", 2, false, 0},
      {"insert puts it before the cursor", Insert, "ABC", 1, {'X'}, "XABC", 2, false, 0},
      {"insert on the last character replaces it", Insert, "ABC", 3, {'X'}, "ABX", 4, false, 0},
      {"insert appends after the last character", Insert, "ABC", 4, {'X'}, "ABCX", 5, false, 0},
      {"insert before the last of a full field beeps", Full3Insert, "ABC", 1, {'X'}, "ABC", 1, false, 1},
      {"full field, insert before the last ignores fullExit",
       {.placeholders = 3, .overwrite = false, .fullExit = MakeSet({'X'})},
       "ABC", 2, {'X'}, "ABC", 2, false, 1},
      {"full field, after the last, replaces the last", Full3, "ABC", 4, {'X'}, "ABX", 4, false, 0},
      {"full field, after the last, beepWhenFull beeps",
       {.placeholders = 3, .beepWhenFull = true}, "ABC", 4, {'X'}, "ABC", 4, false, 1},
      {"full field, after the last, fullExit ends with Enter",
       {.placeholders = 3, .beepWhenFull = true, .fullExit = MakeSet({'X'})},
       "ABC", 4, {'X'}, "ABC", 4, true, 0, KeyEnter},
      {"overwrite in a full field replaces", Full3, "ABC", 2, {'X'}, "AXC", 3, false, 0},
      {"a character not allowed beeps", {.allowed = DigitChars}, "12", 3, {'A'}, "12", 3, false, 1},
      {"lower case folds when only the capital is allowed", {.allowed = RealNumberChars},
       "1", 2, {'e'}, "1E", 3, false, 0, 'E'},
      {"lower case with neither form allowed beeps once", {.allowed = DigitChars},
       "1", 2, {'e'}, "1", 2, false, 1, 'E'},
      {"lower case kept when allowed", {.allowed = LowerChars}, "", 1, {'e'}, "e", 2, false, 0},
      {"y folds in the yes/no set", {.placeholders = 1, .allowed = YesNoChars},
       "N", 1, {'y'}, "Y", 2, false, 0, 'Y'},
      {"code 255 is an ordinary character", {.allowed = MakeSet({255})}, "", 1, {255}, "\xff", 2, false, 0},
      {"no placeholder: nothing to replace, beeps", {.placeholders = 0}, "", 1, {'A'}, "", 1, false, 1},
      {"no placeholder: fullExit still ends", {.placeholders = 0, .fullExit = MakeSet({'A'})},
       "", 1, {'A'}, "", 1, true, 0, KeyEnter},
  };
  // clang-format on
  RunCases(cases, std::size(cases));
}

TEST(FieldKeysTest, OrdinaryControlKeys) {
  const KeyCase cases[] = {
      {"Enter ends", {}, "AB", 1, {KeyEnter}, "AB", 1, true, 0},
      {"Backspace deletes before the cursor", {}, "ABC", 3, {KeyBackspace}, "AC", 2, false, 0},
      {"Backspace in insert mode the same", Insert, "ABC", 4, {KeyBackspace}, "AB", 3, false, 0},
      {"Backspace at the first position beeps", {}, "ABC", 1, {KeyBackspace}, "ABC", 1, false, 1},
      {"Esc beeps and the entry goes on", {}, "AB", 2, {KeyEsc}, "AB", 2, false, 1},
      {"Tab beeps", {}, "AB", 2, {KeyTab}, "AB", 2, false, 1},
  };
  RunCases(cases, std::size(cases));
}

TEST(FieldKeysTest, ControlCodeEntry) {
  // clang-format off
  const KeyCase cases[] = {
      {"insert puts the code text at the cursor", {.placeholders = 10, .overwrite = false, .allowed = WithControls},
       "AB", 2, {KeyTab}, "A<9>B", 5, false, 0},
      {"overwrite takes as many characters as the text", {.placeholders = 10, .allowed = WithControls},
       "ABCDEF", 2, {KeyEsc}, "A<27>F", 6, false, 0},
      {"overwrite at the end appends", {.placeholders = 10, .allowed = WithControls},
       "AB", 3, {1}, "AB<1>", 6, false, 0},
      {"overwrite of a full field where the text fits over it", {.placeholders = 5, .allowed = WithControls},
       "ABCDE", 1, {12}, "<12>E", 5, false, 0},
      {"overwrite where the value ends before the text", {.placeholders = 6, .allowed = WithControls},
       "ABCD", 3, {KeyTab}, "AB<9>", 6, false, 0},
      {"insert that does not fit beeps", {.placeholders = 5, .overwrite = false, .allowed = WithControls},
       "ABC", 1, {KeyTab}, "ABC", 1, false, 1},
      {"overwrite of a full field up to its last place", {.placeholders = 5, .allowed = WithControls},
       "ABCDE", 3, {KeyTab}, "AB<9>", 6, false, 0},
      {"overwrite that does not fit beeps", {.placeholders = 5, .allowed = WithControls},
       "ABCDE", 4, {KeyTab}, "ABCDE", 4, false, 1},
      {"a code that does not fit ends when in fullExit",
       {.placeholders = 5, .allowed = WithControls, .fullExit = ControlChars},
       "ABCDE", 4, {KeyTab}, "ABCDE", 4, true, 0, KeyEnter},
  };
  // clang-format on
  RunCases(cases, std::size(cases));
}

TEST(FieldKeysTest, ExtendedKeys) {
  const CharSet editing = HomeEndDelScans + InsScan;
  // clang-format off
  const KeyCase cases[] = {
      {"Left moves", {}, "ABC", 3, Ext(ScanLeft), "ABC", 2, false, 0},
      {"Left at the first position beeps", {}, "ABC", 1, Ext(ScanLeft), "ABC", 1, false, 1},
      {"Left at the first position ends when listed", {.extendedKeys = LeftScan},
       "ABC", 1, Ext(ScanLeft), "ABC", 1, true, 0},
      {"Left listed still moves", {.extendedKeys = LeftScan}, "ABC", 2, Ext(ScanLeft), "ABC", 1, false, 0},
      {"Right moves", {}, "ABC", 2, Ext(ScanRight), "ABC", 3, false, 0},
      {"Right moves to after the last", {}, "ABC", 3, Ext(ScanRight), "ABC", 4, false, 0},
      {"Right after the last beeps", {}, "ABC", 4, Ext(ScanRight), "ABC", 4, false, 1},
      {"Right after the last of a short field beeps though listed", {.extendedKeys = RightScan},
       "ABC", 4, Ext(ScanRight), "ABC", 4, false, 1},
      {"Right after the last of a full field ends when listed",
       {.placeholders = 3, .extendedKeys = RightScan}, "ABC", 4, Ext(ScanRight), "ABC", 4, true, 0},
      {"Right after the last of a full field beeps when not listed", Full3,
       "ABC", 4, Ext(ScanRight), "ABC", 4, false, 1},
      {"Home when listed", {.extendedKeys = editing}, "ABC", 3, Ext(ScanHome), "ABC", 1, false, 0},
      {"Home not listed does nothing", {}, "ABC", 3, Ext(ScanHome), "ABC", 3, false, 0},
      {"End when listed", {.extendedKeys = editing}, "ABC", 1, Ext(ScanEnd), "ABC", 4, false, 0},
      {"End not listed does nothing", {}, "ABC", 1, Ext(ScanEnd), "ABC", 1, false, 0},
      {"Del when listed deletes at the cursor", {.extendedKeys = editing},
       "ABC", 2, Ext(ScanDel), "AC", 2, false, 0},
      {"Del after the last character does nothing", {.extendedKeys = editing},
       "ABC", 4, Ext(ScanDel), "ABC", 4, false, 0},
      {"Del not listed does nothing", {}, "ABC", 2, Ext(ScanDel), "ABC", 2, false, 0},
      {"Up listed ends", {.extendedKeys = UpDownScans}, "ABC", 2, Ext(ScanUp), "ABC", 2, true, 0},
      {"Down listed ends", {.extendedKeys = UpDownScans}, "ABC", 2, Ext(ScanDown), "ABC", 2, true, 0},
      {"Up not listed is dropped silently", {}, "ABC", 2, Ext(ScanUp), "ABC", 2, false, 0},
      {"Page Up not listed is dropped silently", {}, "ABC", 2, Ext(ScanPgUp), "ABC", 2, false, 0},
      {"F1 not listed is dropped silently", {}, "ABC", 2, Ext(ScanF1), "ABC", 2, false, 0},
      {"F1 listed ends", {.extendedKeys = MakeSet({ScanF1})}, "ABC", 2, Ext(ScanF1), "ABC", 2, true, 0},
  };
  // clang-format on
  RunCases(cases, std::size(cases));
}

TEST(FieldKeysTest, InsTogglesTheModeOnlyWhenListed) {
  struct Case {
    bool listed;
    bool overwriteBefore;
    bool overwriteAfter;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "listed " << c.listed << ", overwrite " << c.overwriteBefore);
    HeadlessStart();
    FieldEntry entry =
        MakeEntry({.overwrite = c.overwriteBefore, .extendedKeys = c.listed ? InsScan : NoChars}, "AB", 1);
    HeadlessExtendedKey(ScanIns);
    HandleKey(entry);
    EXPECT_EQ(entry.overwrite, c.overwriteAfter);
    EXPECT_FALSE(entry.ended);
    EXPECT_EQ(HeadlessBeepCount(), 0u);
  }
}

TEST(FieldKeysTest, BeepIsOneThousandHertzForThirtyMilliseconds) {
  HeadlessStart();
  Beep();
  ASSERT_EQ(HeadlessTones().size(), 1u);
  EXPECT_EQ(HeadlessTones()[0].frequencyHz, 1000u);
  EXPECT_EQ(HeadlessTones()[0].durationMs, 30u);
}

// Whatever the caller passes and whatever is typed, the working value never
// grows past the placeholders and the cursor never leaves 1 .. length + 1.
TEST(FieldKeysTest, RandomKeysKeepTheEntryInsideItsValue) {
  const uint8_t scans[] = {ScanHome, ScanUp,  ScanLeft, ScanRight, ScanEnd,
                           ScanDown, ScanIns, ScanDel,  ScanF1};
  // clang-format off
  const Options shapes[] = {
      {.placeholders = 0, .allowed = AsciiChars, .extendedKeys = HomeEndDelScans + InsScan},
      {.placeholders = 1, .overwrite = false, .allowed = AsciiChars, .fullExit = MakeSet({'Z'}),
       .extendedKeys = HomeEndDelScans + InsScan},
      {.placeholders = 4, .allowed = AsciiChars + MakeSet({200}), .extendedKeys = HomeEndDelScans + InsScan},
      {.placeholders = 6, .overwrite = false, .beepWhenFull = true, .allowed = WithControls,
       .fullExit = ControlChars, .extendedKeys = HomeEndDelScans + InsScan},
  };
  // clang-format on
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (const Options& shape : shapes) {
    SCOPED_TRACE(testing::Message() << "placeholders " << shape.placeholders);
    HeadlessStart();
    FieldEntry entry = MakeEntry(shape, "", 1);
    for (int i = 0; i < 20000; ++i) {
      if (next() % 3 == 0) HeadlessExtendedKey(scans[next() % std::size(scans)]);
      else HeadlessKey(uint8_t(1 + next() % 255));
      entry.ended = false;
      HandleKey(entry);
      ASSERT_LE(int(entry.working.size()), shape.placeholders) << "after key " << i;
      ASSERT_GE(entry.cursor, 1) << "after key " << i;
      ASSERT_LE(entry.cursor, int(entry.working.size()) + 1) << "after key " << i;
    }
  }
}

// The field "~~/~~/~~~~" at (6, 4) of a window whose corner is (11, 6): on the
// screen it covers columns 16-25 of row 9.
TEST(FieldKeysTest, TheMousePlacesTheCursorAndTheRightButtonEnds) {
  struct Case {
    const char* name;
    MouseEvent event;
    int cursorAfter;
    bool ended;
    bool otherRowsEnd = false;  // the caller asked for MouseScan
  };
  // clang-format off
  const Case cases[] = {
      {"the first character", AtCell(MouseAction::Press, 16, 9, MouseButton::Left), 1, false},
      {"a placeholder after a literal", AtCell(MouseAction::Press, 19, 9, MouseButton::Left), 3, false},
      {"a literal: the placeholder after it", AtCell(MouseAction::Press, 18, 9, MouseButton::Left), 3, false},
      {"beyond the value: just after its end", AtCell(MouseAction::Press, 23, 9, MouseButton::Left), 5, false},
      {"past the template", AtCell(MouseAction::Press, 26, 9, MouseButton::Left), 2, false},
      {"before the template", AtCell(MouseAction::Press, 15, 9, MouseButton::Left), 2, false},
      {"the row above", AtCell(MouseAction::Press, 17, 8, MouseButton::Left), 2, false},
      {"the middle button", AtCell(MouseAction::Press, 16, 9, MouseButton::Middle), 2, false},
      {"the right button anywhere acts as Enter", AtCell(MouseAction::Press, 70, 1, MouseButton::Right), 2, true},
      {"the row above, asked to end there", AtCell(MouseAction::Press, 17, 8, MouseButton::Left), 2, true, true},
      {"the field itself, asked so", AtCell(MouseAction::Press, 19, 9, MouseButton::Left), 3, false, true},
      {"its row past the template, asked so", AtCell(MouseAction::Press, 26, 9, MouseButton::Left), 2, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessStart();
    SetTextWindow(11, 6, 80, 25);
    FieldEntry entry = MakeEntry({.placeholders = 8}, "1224", 2);
    entry.tmpl = "~~/~~/~~~~";
    entry.column = 6;
    entry.row = 4;
    if (c.otherRowsEnd) entry.extendedKeys = MouseScan;
    HeadlessMouse(c.event);
    HandleKey(entry);
    EXPECT_EQ(entry.working, "1224");
    EXPECT_EQ(entry.cursor, c.cursorAfter);
    EXPECT_EQ(entry.ended, c.ended);
    EXPECT_EQ(entry.endKey, !c.ended ? 0 : c.otherRowsEnd ? ScanMouse : KeyEnter);
    EXPECT_EQ(HeadlessBeepCount(), 0u);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
    EXPECT_EQ(MouseWanted(), 0);
  }
}

}  // namespace
