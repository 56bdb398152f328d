#include "platform/changed_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows of three-byte pixels written as text, three characters a pixel.
TEST(ChangedRows, ARowsChangedColumnsReachFromItsFirstToItsLastChangedPixel) {
  struct Case {
    const char* before;
    const char* now;
    int first, end;
  } const cases[] = {
      {"aaabbbccc", "aaabbbccc", 0, 0},  // alike: nothing
      {"aaabbbccc", "xaabbbccc", 0, 1},  // the first pixel
      {"aaabbbccc", "aaabbbccx", 2, 3},  // the last
      {"aaabbbccc", "aaabxbccc", 1, 2},  // one byte in the middle of a pixel
      {"aaabbbccc", "xaabbbccx", 0, 3},  // both ends: the pixel between them too
      {"aaa", "aab", 0, 1},              // a row of one pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.now);
    const std::string before = c.before, now = c.now;
    const ChangedColumns columns =
        ChangedColumnsOfRow<3>(reinterpret_cast<const uint8_t*>(now.data()),
                               reinterpret_cast<const uint8_t*>(before.data()), int(now.size() / 3));
    EXPECT_EQ(columns.Empty(), c.first == c.end);
    if (!columns.Empty()) {
      EXPECT_EQ(columns.first, c.first);
      EXPECT_EQ(columns.end, c.end);
    }
  }
}

TEST(ChangedRows, TheAreaSpansEveryChangedRowAndTheColumnsOfAll) {
  ChangedArea area;
  EXPECT_TRUE(area.Empty());
  area.Add(3, {10, 12});
  area.Add(4, {2, 5});
  area.Add(7, 9, {11, 20});  // two rows changed alike
  EXPECT_FALSE(area.Empty());
  EXPECT_EQ(area.firstRow, 3);
  EXPECT_EQ(area.endRow, 9);
  EXPECT_EQ(area.Columns().first, 2);
  EXPECT_EQ(area.Columns().end, 20);
  // The first row counts even at row 0.
  ChangedArea top;
  top.Add(0, {4, 5});
  EXPECT_FALSE(top.Empty());
  EXPECT_EQ(top.firstRow, 0);
  EXPECT_EQ(top.endRow, 1);
}

}  // namespace
