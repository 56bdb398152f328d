#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "platform/terminal/terminal_cells.h"

namespace {

struct CellCase {
  uint8_t ch, attribute;
  TerminalCell cell;
};

// Every code shows as its glyph, so control bytes in a name never reach the
// terminal as controls; 0 and 255 are blanks.
const CellCase Cells[] = {
    {'A', 0x07, {U'A', 7, 0, false}},
    {0, 0x07, {U' ', 7, 0, false}},
    {255, 0x1f, {U' ', 15, 1, false}},
    {0x1b, 0x07, {U'\u2190', 7, 0, false}},
    {0x07, 0x07, {U'\u2022', 7, 0, false}},
    {0x0d, 0x07, {U'\u266a', 7, 0, false}},
    {0x7f, 0x07, {U'\u2302', 7, 0, false}},
    {0x9b, 0x07, {U'\u00a2', 7, 0, false}},
    {0xc4, 0x79, {U'\u2500', 9, 7, false}},
    {0xdb, 0xf4, {U'\u2588', 4, 7, true}},  // background takes three bits, bit 7 blinks
};

TEST(TerminalTextPageCells, CodeAndAttributeBecomeCell) {
  for (const CellCase& c : Cells) {
    EXPECT_EQ(TextCell(c.ch, c.attribute), c.cell) << "code " << int(c.ch) << " attribute " << int(c.attribute);
  }
}

TEST(TerminalTextPageCells, PageStandsTopLeftInALargerTerminal) {
  std::vector<uint8_t> page(TextPageBytes);
  for (size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = 0x07;
  auto put = [&](int column, int row, uint8_t ch, uint8_t attribute) {
    page[size_t(2 * (row * ScreenColumns + column))] = ch;
    page[size_t(2 * (row * ScreenColumns + column)) + 1] = attribute;
  };
  put(0, 0, 'a', 0x1f);
  put(79, 24, 'z', 0x20);
  TerminalScreen screen;
  ResizeTerminalScreen(screen, 100, 30);
  screen.At(90, 28).ch = U'x';  // what an earlier page left is gone
  TextPageCells(page.data(), screen);
  EXPECT_EQ(screen.At(0, 0), (TerminalCell{U'a', 15, 1, false}));
  EXPECT_EQ(screen.At(79, 24), (TerminalCell{U'z', 0, 2, false}));
  EXPECT_EQ(screen.At(40, 10), (TerminalCell{U' ', 7, 0, false}));
  EXPECT_EQ(screen.At(80, 0), TerminalCell{});
  EXPECT_EQ(screen.At(0, 25), TerminalCell{});
  EXPECT_EQ(screen.At(90, 28), TerminalCell{});
}

}  // namespace
