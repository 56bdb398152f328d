// Everything a dialog must put back when it closes: the text page, the text
// window, the cursor (position, flag and hardware shape) and the attribute.
// Header only, for the suites that link the text-window layer.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "textui/text_windows.h"

struct ConsoleState {
  std::vector<uint8_t> page;
  uint16_t topLeft, bottomRight;
  int column, row;
  uint8_t attribute;
  bool cursorVisible, cursorShown;

  static ConsoleState Now() {
    return {std::vector<uint8_t>(TextPage(), TextPage() + TextPageBytes),
            WindowTopLeft(),
            WindowBottomRight(),
            WhereX(),
            WhereY(),
            TextAttribute(),
            CursorVisible,
            HeadlessCursorShown()};
  }
  bool operator==(const ConsoleState&) const = default;
};

// A screen with something on every cell, so a restore that misses one shows.
inline void FillScreenWithLetters() {
  SetTextWindow(1, 1, ScreenColumns, ScreenRows);
  SetTextAttribute(0x1E);
  for (int row = 1; row <= ScreenRows; ++row) {
    GotoXY(1, row);
    // The last column stays blank: writing it would scroll at the bottom row.
    for (int column = 1; column < ScreenColumns; ++column) WriteChar(uint8_t('A' + (row + column) % 26));
  }
  SetTextWindow(5, 3, 70, 20);
  GotoXY(7, 4);
  SetTextAttribute(0x2F);
}
