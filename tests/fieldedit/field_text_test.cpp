// Values in template form, the working value, and where the cursor stands.
#include <gtest/gtest.h>

#include "fieldedit/field_editor.h"
#include "fieldedit/field_entry.h"

namespace {

TEST(FieldTextTest, CountCharCountsEveryOccurrence) {
  EXPECT_EQ(CountChar("~~/~~", '~'), 4);
  EXPECT_EQ(CountChar("", '~'), 0);
  EXPECT_EQ(CountChar("abc", '~'), 0);
}

TEST(FieldTextTest, ExtractValue) {
  // clang-format off
  struct Case {
    const char* text;
    const char* tmpl;
    char displayFill, resultFill;
    const char* working;
  } cases[] = {
      {"12/34", "~~/~~", ' ', ' ', "1234"},
      {"AB   ", "~~~~~", ' ', ' ', "AB"},          // trailing blanks are fill, not value
      {"  A B  ", "~~~~~~~", ' ', ' ', "  A B"},    // leading and inner blanks stay
      {"AB__.", "~~~~~", '_', '.', "AB"},           // both fills are cut, in any order
      {"AB  _", "~~~~~", '_', '_', "AB  "},         // only the fills of this call
      {"12/3", "~~/~~", ' ', ' ', "123"},           // a short value covers the first positions
      {"12/34567", "~~/~~", ' ', ' ', "1234"},      // text beyond the template is ignored
      {"12 kg", "~~ kg", ' ', ' ', "12"},
      {"", "~~~", ' ', ' ', ""},
      {"--", "--", ' ', ' ', ""},                    // no placeholder: nothing to edit
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractValue(c.text, c.tmpl, '~', c.displayFill, c.resultFill), c.working)
        << "text \"" << c.text << "\", template \"" << c.tmpl << "\"";
  }
}

TEST(FieldTextTest, MergeValue) {
  // clang-format off
  struct Case {
    const char* working;
    const char* tmpl;
    char fill;
    const char* merged;
  } cases[] = {
      {"1234", "~~/~~", ' ', "12/34"},
      {"123", "~~/~~", '_', "12/3_"},
      {"", "~~/~~", '_', "__/__"},
      {"1", "(~) ~", ' ', "(1)  "},
      {"AB", "~~ kg", ' ', "AB kg"},
      {"", "--", ' ', "--"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(MergeValue(c.working, c.tmpl, '~', c.fill), c.merged)
        << "working \"" << c.working << "\", template \"" << c.tmpl << "\"";
  }
}

TEST(FieldTextTest, CursorOffsetSkipsLiterals) {
  // clang-format off
  struct Case {
    const char* tmpl;
    int cursor;
    int offset;
  } cases[] = {
      {"~~/~~", 1, 0}, {"~~/~~", 2, 1}, {"~~/~~", 3, 3}, {"~~/~~", 4, 4},
      {"~~/~~", 5, 5},   // one column after the field
      {"~~ kg", 3, 5},   // past the trailing literals
      {"(~)", 1, 1},     {"(~)", 2, 3},
      {"--", 1, 2},      // no placeholder: just after the template
      {"", 1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CursorOffset(c.tmpl, '~', c.cursor), c.offset)
        << "template \"" << c.tmpl << "\", cursor " << c.cursor;
  }
}

TEST(FieldTextTest, StartingCursorStaysInsideTheValue) {
  // clang-format off
  struct Case {
    int cursor;
    size_t length;
    int start;
  } cases[] = {
      {0, 3, 3},    // 0: on the last character
      {0, 0, 1},    // an empty value has only the first position
      {1, 0, 1},
      {2, 3, 2},
      {4, 3, 4},    // just after the value
      {9, 3, 4},    // never beyond it
      {255, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(StartingCursor(uint8_t(c.cursor), c.length), c.start)
        << "cursor " << c.cursor << ", length " << c.length;
  }
}

}  // namespace
