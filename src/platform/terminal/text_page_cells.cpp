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

void TextPageCells(const uint8_t* page, TerminalScreen& screen) {
  std::fill(screen.cells.begin(), screen.cells.end(), TerminalCell{});
  int rows = std::min(screen.rows, ScreenRows), columns = std::min(screen.columns, ScreenColumns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const uint8_t* cell = page + CellOffset(column, row);
      screen.At(column, row) = TextCell(cell[0], cell[1]);
    }
  }
}
