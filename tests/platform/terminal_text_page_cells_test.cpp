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
    EXPECT_EQ(TextCell(c.ch, c.attribute), c.cell)
        << "code " << int(c.ch) << " attribute " << int(c.attribute);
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

// A page as the screens leave it: every row blank in one attribute, then
// texts and lines written over it.
struct PageFixture {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(TextPageBytes);
  explicit PageFixture(uint8_t attribute = 0x07) {
    for (size_t i = 0; i < bytes.size(); i += 2) bytes[i] = ' ', bytes[i + 1] = attribute;
  }
  PageFixture& Text(int row, int column, const char* text, uint8_t attribute = 0x07) {
    for (int i = 0; text[i]; ++i) {
      bytes[size_t(2 * (row * ScreenColumns + column + i))] = uint8_t(text[i]);
      bytes[size_t(2 * (row * ScreenColumns + column + i)) + 1] = attribute;
    }
    return *this;
  }
  // A framed window's rows: a frame in the window's colours around its inside.
  PageFixture& Frame(int top, int bottom, int left, int right, uint8_t attribute) {
    for (int row = top; row <= bottom; ++row)
      for (int column = left; column <= right; ++column) {
        const bool edge = row == top || row == bottom || column == left || column == right;
        bytes[size_t(2 * (row * ScreenColumns + column))] = edge ? 0xCD : ' ';
        bytes[size_t(2 * (row * ScreenColumns + column)) + 1] = attribute;
      }
    return *this;
  }
};

// On an 80x24 terminal a page keeps every row that shows something and the
// cursor's row, in order; the row left out is one that shows nothing.
TEST(TerminalTextPageCells, EightyByTwentyFourKeepsWhatEveryScreenShows) {
  struct Case {
    const char* screen;
    PageFixture page;
    int cursorRow;  // -1: hidden
    int omitted;
  };
  PageFixture title, dialog(0x17), picker, form(0x17), report, simulation;
  for (int row = 2; row <= 18; row += 2) title.Text(row, 20, "Corvalen developers  Simulate");
  dialog.Frame(8, 14, 20, 60, 0x1F).Text(10, 24, "Save the changes? (Y/N)", 0x1F);
  picker.Text(0, 0, "Select a body");
  for (int row = 2; row <= 22; ++row) picker.Text(row, 4, "Mercury", row == 5 ? 0x70 : 0x07);
  picker.Text(24, 0, "Enter selects, Esc leaves");
  form.Frame(1, 22, 5, 75, 0x1F).Text(24, 0, "F1 help", 0x70);
  for (int row = 0; row < ScreenRows; ++row) report.Text(row, 0, "Mass 8.64000000000000E+0004");
  simulation.Text(24, 0, "Press a key");
  const Case cases[] = {
      {"title", title, -1, 24},
      {"framed dialog", dialog, 10, 24},
      {"picker", picker, -1, 23},
      {"form, a field on the bottom row", form, 24, 23},
      {"report filling the page", report, -1, 24},
      {"report with the cursor at the bottom", report, 24, 0},
      {"text over a blank page, cursor on its last blank row", simulation, 23, 22},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OmittedPageRow(c.page.bytes.data(), c.cursorRow), c.omitted) << c.screen;
    TerminalScreen screen;
    ResizeTerminalScreen(screen, 80, 24);
    ASSERT_EQ(TextPageCells(c.page.bytes.data(), screen, c.cursorRow), c.omitted) << c.screen;
    for (int row = 0, shown = 0; row < ScreenRows; ++row) {
      if (row == c.omitted) continue;
      for (int column = 0; column < ScreenColumns; ++column) {
        const uint8_t* cell = c.page.bytes.data() + CellOffset(column, row);
        ASSERT_EQ(screen.At(column, shown), TextCell(cell[0], cell[1]))
            << c.screen << ": page row " << row << " column " << column;
      }
      // A click on the terminal's row lands on the page row drawn there.
      EXPECT_EQ(PageRowOfTerminalRow(shown, c.omitted), row) << c.screen;
      ++shown;
    }
  }
}

// The state line below the page: the row's old cells gone, the text in the
// terminal's own colours, cut one short of the last column.
TEST(TerminalTextPageCells, TheStateLineFillsItsRowAndNoOther) {
  struct Row {
    const char* line;
    int columns, row;
    std::string expected;  // the row's characters; "-" when the row is off the screen
  } rows[] = {
      {"60 steps/s - paused", 24, 25, "60 steps/s - paused     "},
      {"saved corvalen-001.png", 12, 25, "saved corva "},
      {"", 8, 25, "        "},
      {"caf\xc3\xa9", 8, 25, "caf??   "},
      {"paused", 8, 26, "-"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    TerminalScreen screen;
    ResizeTerminalScreen(screen, r.columns, 26);
    for (TerminalCell& cell : screen.cells) cell = {U'x', 1, 2, true};
    StatusCells(r.line, screen, r.row);
    for (int row = 0; row < 26; ++row) {
      std::string shown;
      for (int column = 0; column < r.columns; ++column) {
        const TerminalCell& cell = screen.At(column, row);
        shown += char(cell.ch);
        if (row == r.row) {
          EXPECT_EQ(cell.fg, TerminalDefaultColour);
        }
      }
      EXPECT_EQ(shown, row == r.row ? r.expected : std::string(size_t(r.columns), 'x')) << "row " << row;
    }
  }
}

}  // namespace
