// Part of terminal_cells.h: the text page as terminal cells.
#include <algorithm>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal/terminal_cells.h"

TerminalCell TextCell(uint8_t ch, uint8_t attribute) {
  TerminalCell cell;
  // Code 0 is the blank of a cleared page; 255 is the PC's other blank.
  cell.ch = ch == 0 || ch == 255 ? U' ' : Cp437ToUnicode[ch];
  cell.fg = attribute & 0x0f;
  cell.bg = (attribute >> 4) & 0x07;
  cell.blink = (attribute & BlinkBit) != 0;
  return cell;
}

namespace {

// A row that shows nothing: blanks all over one background.
bool BlankRow(const uint8_t* page, int row) {
  const uint8_t background = page[CellOffset(0, row) + 1] & 0x70;
  for (int column = 0; column < ScreenColumns; ++column) {
    const uint8_t* cell = page + CellOffset(column, row);
    if ((cell[0] != 0 && cell[0] != ' ' && cell[0] != 255) || (cell[1] & 0x70) != background) return false;
  }
  return true;
}

}  // namespace

int OmittedPageRow(const uint8_t* page, int cursorRow) {
  // Every screen leaves rows blank (the page's last rows on most, a gap
  // between a window and the text under it); the lowest of them goes.
  for (int row = ScreenRows - 1; row >= 0; --row)
    if (row != cursorRow && BlankRow(page, row)) return row;
  // A page full to the last row: its top row goes when the cursor is at the
  // bottom, as a PC console scrolls, else the bottom one.
  return cursorRow == ScreenRows - 1 ? 0 : ScreenRows - 1;
}

int TextPageCells(const uint8_t* page, TerminalScreen& screen, int cursorRow) {
  std::fill(screen.cells.begin(), screen.cells.end(), TerminalCell{});
  const int omitted = screen.rows == ScreenRows - 1 ? OmittedPageRow(page, cursorRow) : -1;
  const int columns = std::min(screen.columns, ScreenColumns);
  int shownRow = 0;
  for (int row = 0; row < ScreenRows && shownRow < screen.rows; ++row) {
    if (row == omitted) continue;
    for (int column = 0; column < columns; ++column) {
      const uint8_t* cell = page + CellOffset(column, row);
      screen.At(column, shownRow) = TextCell(cell[0], cell[1]);
    }
    ++shownRow;
  }
  return omitted;
}

int PageRowOfTerminalRow(int terminalRow, int omittedRow) {
  return omittedRow >= 0 && terminalRow >= omittedRow ? terminalRow + 1 : terminalRow;
}

void StatusCells(std::string_view line, TerminalScreen& screen, int row) {
  if (row < 0 || row >= screen.rows) return;
  for (int column = 0; column < screen.columns; ++column) {
    TerminalCell& cell = screen.At(column, row);
    cell = TerminalCell{};
    const size_t at = size_t(column);
    // The line is the program's own ASCII text; anything else shows as '?'.
    if (column < screen.columns - 1 && at < line.size())
      cell.ch = uint8_t(line[at]) < 0x80 ? char32_t(line[at]) : U'?';
  }
}

int PictureRowsOfScreen(int screenRows) {
  if (screenRows <= ScreenRows) return screenRows;
  return screenRows <= ScreenRows + 5 ? ScreenRows : screenRows - 1;
}
