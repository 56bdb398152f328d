// Whole entries through EditMaskedField, EditYesNo and InputField: the field as
// drawn, the value handed back, the end key and the beeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fieldedit/field_editor.h"
#include "fieldedit/field_entry.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/keys.h"
#include "support/screen.h"

namespace {

constexpr Key Enter{KeyEnter};

using ::Script;
void Script(std::string_view typed) { HeadlessType(typed); }

// The dialogs' usual field, on row 5 from column 10, in overwrite mode.
uint8_t Edit(std::string_view tmpl, std::string& value, const CharSet& allowed = PrintableChars,
             bool trim = true, char resultFill = ' ', uint8_t cursor = 1, uint8_t startMode = 1) {
  uint8_t endKey = 0;
  EditMaskedField(10, 5, cursor, tmpl, '~', startMode, false, allowed, NoChars, HomeEndDelScans + InsScan,
                  ' ', resultFill, trim, value, endKey);
  return endKey;
}

TEST(ShowFieldTest, TemplateWithLiteralsAndTheCursor) {
  // clang-format off
  struct Case {
    const char* tmpl;
    const char* working;
    int cursor;
    char displayFill;
    const char* shown;
    int cursorColumn;
  } cases[] = {
      {"~~/~~", "1234", 3, ' ', "12/34", 13},   // cursor 3 on the digit 3
      {"~~/~~", "1234", 5, ' ', "12/34", 15},   // cursor 5 one column after the field
      {"~~/~~", "1", 2, '_', "1_/__", 11},
      {"~~ kg", "12", 3, ' ', "12 kg", 15},     // past the trailing literals
      {"--", "", 1, ' ', "--", 12},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tmpl << " with \"" << c.working << "\", cursor " << c.cursor);
    HeadlessStart();
    FieldEntry entry;
    entry.column = 10;
    entry.row = 5;
    entry.tmpl = c.tmpl;
    entry.displayFill = c.displayFill;
    entry.working = c.working;
    entry.cursor = c.cursor;
    entry.placeholders = CountChar(c.tmpl, '~');
    ShowField(entry);
    EXPECT_EQ(HeadlessRow(5).substr(9, 5), std::string(c.shown).append(5 - std::strlen(c.shown), ' '));
    EXPECT_EQ(HeadlessCursorColumn(), c.cursorColumn);
    EXPECT_EQ(HeadlessCursorRow(), 5);
  }
}

TEST(EditMaskedFieldTest, ShowsTheFieldInTheCallersColours) {
  HeadlessStart();
  SetTextColour(LightGrey);
  SetTextBackground(Blue);
  std::string value = "12/3";
  Script({Enter});
  Edit("~~/~~", value);
  EXPECT_EQ(TrimmedRow(5), "         12/3");
  EXPECT_TRUE(AttributesAre(5, 10, 14, 0x17));
  // After the entry the cursor is just after the value written out.
  EXPECT_EQ(HeadlessCursorColumn(), 15);
}

TEST(EditMaskedFieldTest, WholeEntries) {
  // clang-format off
  struct Case {
    const char* name;
    const char* tmpl;
    const char* before;
    std::vector<Key> keys;
    const char* after;
    size_t beeps;
    uint8_t startMode = 1;
  } cases[] = {
      {"typing skips the literal", "~~/~~", "", {{'1'}, {'2'}, {'3'}, {'4'}, Enter}, "12/34", 0},
      {"a short value is trimmed", "~~/~~", "", {{'1'}, {'2'}, {'3'}, Enter}, "12/3", 0},
      {"two letters and blanks are edited as the letters", "~~~~~", "AB   ",
       {Ext(ScanEnd), {'C'}, Enter}, "ABC", 0},
      {"typing on at the end of a full field replaces the last", "~~~", "",
       {{'A'}, {'B'}, {'C'}, {'D'}, {'E'}, Enter}, "ABE", 0},
      {"Esc beeps and the entry goes on", "~~~", "", {{KeyEsc}, {'A'}, Enter}, "A", 1},
      {"insert mode from startMode 0", "~~~~~", "ABC", {{'X'}, Enter}, "XABC", 0, 0},
      {"insert mode from any other startMode", "~~~~~", "ABC", {{'X'}, Enter}, "XABC", 0, 2},
      {"Ins switches overwrite to insert", "~~~~~", "ABC", {Ext(ScanIns), {'X'}, Enter}, "XABC", 0},
      {"Del and Backspace", "~~~~~", "ABCDE", {Ext(ScanDel), Ext(ScanEnd), {KeyBackspace}, Enter}, "BCD", 0},
      {"a template without placeholders takes nothing", "--", "", {{'A'}, Ext(ScanRight), Enter}, "--", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessStart();
    std::string value = c.before;
    Script(c.keys);
    uint8_t endKey = Edit(c.tmpl, value, PrintableChars, true, ' ', 1, c.startMode);
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(endKey, KeyEnter);
    EXPECT_EQ(HeadlessBeepCount(), c.beeps);
  }
}

TEST(EditMaskedFieldTest, TrimmingCutsOnlyTrailingResultFill) {
  // clang-format off
  struct Case {
    bool trim;
    char resultFill;
    const char* before;
    const char* after;
    const char* shown;
  } cases[] = {
      {true, ' ', "  AB", "  AB", "  AB"},
      {false, ' ', "AB", "AB   ", "AB"},
      {true, '.', "AB", "AB", "AB..."},    // the screen keeps the fill
      {false, '.', "AB", "AB...", "AB..."},
      {true, '.', "", "", "....."},       // fill alone becomes empty
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "trim " << c.trim << ", fill '" << c.resultFill << "', \"" << c.before
                                    << "\"");
    HeadlessStart();
    std::string value = c.before;
    Script({Enter});
    Edit("~~~~~", value, PrintableChars, c.trim, c.resultFill);
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(HeadlessRow(5).substr(9, 5), std::string(c.shown).append(5 - std::strlen(c.shown), ' '));
  }
}

TEST(EditMaskedFieldTest, InitialCursor) {
  // clang-format off
  struct Case {
    const char* before;
    uint8_t cursor;
    const char* after;
  } cases[] = {
      {"ABC", 0, "ABX"},   // 0: on the last character
      {"", 0, "X"},        // an empty value: the first position
      {"ABC", 2, "AXC"},
      {"ABC", 200, "ABX"}, // beyond the value: just after it, where a full-field key replaces the last
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.before << "\", cursor " << int(c.cursor));
    HeadlessStart();
    std::string value = c.before;
    Script({{'X'}, Enter});
    Edit("~~~", value, PrintableChars, true, ' ', c.cursor);
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(HeadlessBeepCount(), 0u);
  }
}

TEST(EditMaskedFieldTest, ControlCodeEntryForACallerThatAllowsIt) {
  HeadlessStart();
  std::string value;
  Script({{'A'}, {KeyEsc}, {'B'}, Enter});
  Edit("~~~~~~~~~~", value, PrintableChars + EscChar);
  EXPECT_EQ(value, "A<27>B");
  EXPECT_EQ(HeadlessBeepCount(), 0u);
}

TEST(EditMaskedFieldTest, EndsWithTheExtendedKeyThatEndedIt) {
  HeadlessStart();
  std::string value = "AB";
  uint8_t endKey = 0;
  Script({Ext(ScanPgDn), Ext(ScanF1), {'C'}, Ext(ScanUp)});
  EditMaskedField(1, 1, 1, "~~~", '~', 1, false, PrintableChars, NoChars, UpDownScans, ' ', ' ', false, value,
                  endKey);
  EXPECT_EQ(endKey, ScanUp);
  EXPECT_EQ(value, "CB ");
  EXPECT_EQ(HeadlessBeepCount(), 0u);
}

TEST(EditYesNoTest, AnswerSequence) {
  HeadlessStart();
  std::string answer = "N";
  uint8_t endKey = 0;
  // y becomes Y and the cursor stands after it, so n replaces it; Backspace
  // empties the field and Enter gives a single blank, untrimmed.
  Script({{'y'}, {'n'}, {KeyBackspace}, Enter});
  EditYesNo(20, 3, EnterChar, answer, endKey);
  EXPECT_EQ(answer, " ");
  EXPECT_EQ(endKey, KeyEnter);
  EXPECT_EQ(HeadlessBeepCount(), 0u);
}

TEST(EditYesNoTest, YesAndRefusedLetters) {
  struct Case {
    std::vector<Key> keys;
    const char* answer;
    size_t beeps;
  } cases[] = {
      {{{'y'}, Enter}, "Y", 0},
      {{{'Y'}, {'N'}, Enter}, "N", 0},
      {{{'x'}, {'1'}, {' '}, Enter}, "N", 3},
      {{{KeyEsc}, Enter}, "N", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", beeps " << c.beeps);
    HeadlessStart();
    std::string answer = "N";
    uint8_t endKey = 0;
    Script(c.keys);
    EditYesNo(20, 3, EnterChar, answer, endKey);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(HeadlessBeepCount(), c.beeps);
  }
}

TEST(EditYesNoTest, EditingKeysDoNothingWithEnterCharLeftBeeps) {
  HeadlessStart();
  std::string answer = "N";
  uint8_t endKey = 0;
  Script({Ext(ScanHome), Ext(ScanEnd), Ext(ScanIns), Ext(ScanDel)});
  Script({Ext(ScanLeft), Enter});
  EditYesNo(20, 3, EnterChar, answer, endKey);
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(endKey, KeyEnter);
  EXPECT_EQ(HeadlessBeepCount(), 1u);
  EXPECT_EQ(HeadlessChar(20, 3), 'N');
}

TEST(InputFieldTest, Direction) {
  // clang-format off
  struct Case {
    const char* name;
    CharSet extraKeys;
    std::vector<Key> keys;
    int direction;
    size_t beeps;
  } cases[] = {
      {"Up leaves the form's field backwards", UpDownScans, {Ext(ScanUp)}, -1, 0},
      {"Down leaves it forwards", UpDownScans, {Ext(ScanDown)}, 1, 0},
      {"Enter in the form", UpDownScans, {Enter}, 0, 0},
      {"a prompt drops Up, Down, the Page and function keys", NoChars,
       {Ext(ScanUp), Ext(ScanDown), Ext(ScanPgUp), Ext(ScanPgDn), Ext(ScanF1), Ext(ScanF10), Enter}, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessStart();
    std::string value = "AB";
    int16_t direction = 99;
    Script(c.keys);
    InputField(5, 5, "~~~~", PrintableChars, c.extraKeys, value, direction);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(value, "AB");
    EXPECT_EQ(HeadlessBeepCount(), c.beeps);
  }
}

TEST(InputFieldTest, DeletingEverythingGivesTheEmptyString) {
  HeadlessStart();
  std::string value = "ABC";
  int16_t direction = 0;
  Script({Ext(ScanDel), Ext(ScanDel), Ext(ScanDel), Ext(ScanDel), Enter});
  InputField(5, 5, "~~~~~", PrintableChars, NoChars, value, direction);
  EXPECT_EQ(value, "");
  EXPECT_EQ(HeadlessBeepCount(), 0u);
}

TEST(InputFieldTest, RealNumberFieldFoldsTheExponent) {
  HeadlessStart();
  std::string value;
  int16_t direction = 0;
  Script("1.5e3x");
  Script({Enter});
  InputField(5, 5, "~~~~~~~~~~", RealNumberChars, NoChars, value, direction);
  EXPECT_EQ(value, "1.5E3");
  EXPECT_EQ(HeadlessBeepCount(), 1u);  // the x
}

}  // namespace
