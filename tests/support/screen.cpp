#include "support/screen.h"

#include <cstdio>
#include <cstdlib>

std::string TrimmedRow(int row) {
  std::string text = HeadlessRow(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

::testing::AssertionResult RowsAre(int first, const std::vector<std::string>& expected) {
  std::string differences;
  for (size_t i = 0; i < expected.size(); ++i) {
    int row = first + int(i);
    std::string want = expected[i];
    while (!want.empty() && want.back() == ' ') want.pop_back();
    std::string got = TrimmedRow(row);
    if (got != want) {
      differences += "\n  row " + std::to_string(row) + ": got  \"" + got + "\"\n" +
                     std::string(8 + std::to_string(row).size(), ' ') + "want \"" + want + "\"";
    }
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences;
}

::testing::AssertionResult AttributesAre(int row, int firstColumn, int lastColumn, uint8_t attribute) {
  for (int c = firstColumn; c <= lastColumn; ++c) {
    uint8_t got = HeadlessAttribute(c, row);
    if (got != attribute) {
      char text[96];
      std::snprintf(text, sizeof text, "row %d column %d: attribute %02Xh, want %02Xh", row, c, got,
                    attribute);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

void WritePicture(const std::string& name) {
  const char* folder = std::getenv("CORVALEN_PICTURE_DIR");
  if (folder == nullptr) return;
  EXPECT_TRUE(HeadlessWritePng(std::string(folder) + "/" + name + ".png")) << name;
}
