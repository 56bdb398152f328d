// The emulated text console: the 80x25 page, the text window with its cursor,
// the current attribute and text output that wraps and scrolls like the PC's.
#include "platform/console.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform_reset.h"

namespace {

constexpr uint8_t DefaultAttribute = 0x07;
constexpr uint8_t DefaultCursorStart = 0x06, DefaultCursorEnd = 0x07;

uint8_t page[TextPageBytes];
// The window corners as the program reads and sets them: zero-based column in
// the low byte, zero-based row in the high byte. They may hold anything (they
// are set with no check), so every use goes through ClampedWindow.
uint16_t windowTopLeft = 0;
uint16_t windowBottomRight = uint16_t(((ScreenRows - 1) << 8) | (ScreenColumns - 1));
// The cursor, zero-based and absolute; always on the screen.
int cursorColumn = 0, cursorRow = 0;
uint8_t attribute = DefaultAttribute;
uint8_t cursorStart = DefaultCursorStart, cursorEnd = DefaultCursorEnd;
bool monochromeAdapter = false;
uint64_t generation = 1;

struct Window {
  int left, top, right, bottom;  // zero-based, inclusive, on the screen
};

// The window to write in: the corners cut to the screen, and never inverted,
// so that nonsense corners still address real cells only.
Window ClampedWindow() {
  Window w;
  w.left = std::min(windowTopLeft & 0xFF, ScreenColumns - 1);
  w.top = std::min(windowTopLeft >> 8, ScreenRows - 1);
  w.right = std::clamp(windowBottomRight & 0xFF, w.left, ScreenColumns - 1);
  w.bottom = std::clamp(windowBottomRight >> 8, w.top, ScreenRows - 1);
  return w;
}

void Changed() { ++generation; }

uint8_t* Cell(int column, int row) { return page + CellOffset(column, row); }

void BlankRow(int row, int left, int right) {
  for (int c = left; c <= right; ++c) {
    Cell(c, row)[0] = ' ';
    Cell(c, row)[1] = attribute;
  }
}

void ScrollUp(const Window& w) {
  const size_t bytes = size_t(w.right - w.left + 1) * 2;
  for (int r = w.top; r < w.bottom; ++r) std::memmove(Cell(w.left, r), Cell(w.left, r + 1), bytes);
  BlankRow(w.bottom, w.left, w.right);
}

// Column 1 of the next row; past the bottom row the window scrolls instead.
void NewLine(const Window& w) {
  cursorColumn = w.left;
  if (cursorRow >= w.bottom) {
    cursorRow = w.bottom;
    ScrollUp(w);
  } else {
    ++cursorRow;
  }
}

void PutChar(uint8_t ch, const Window& w) {
  uint8_t* cell = Cell(cursorColumn, cursorRow);
  cell[0] = ch;
  cell[1] = attribute;
  ++cursorColumn;
  // Like the PC's console output, filling the last column moves on at once, so
  // a character in the bottom-right cell scrolls the window.
  if (cursorColumn > w.right) NewLine(w);
}

}  // namespace

void BlankTextPage(uint8_t blankAttribute) {
  for (int i = 0; i < TextPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = blankAttribute;
  }
  Changed();
}

void ResetConsole(bool monochrome) {
  BlankTextPage(DefaultAttribute);
  windowTopLeft = 0;
  windowBottomRight = uint16_t(((ScreenRows - 1) << 8) | (ScreenColumns - 1));
  cursorColumn = cursorRow = 0;
  attribute = DefaultAttribute;
  cursorStart = DefaultCursorStart;
  cursorEnd = DefaultCursorEnd;
  monochromeAdapter = monochrome;
  Changed();
}

namespace {
// The page starts blank like a freshly booted PC's, before anyone resets it.
struct PageAtStart {
  PageAtStart() { ResetConsole(false); }
} pageAtStart;
}  // namespace

uint8_t* TextPage() {
  // The caller may write the page through the pointer.
  Changed();
  return page;
}

const uint8_t* ShownTextPage() { return page; }

void SetTextWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > ScreenColumns || bottom > ScreenRows) return;
  if (left > right || top > bottom) return;
  windowTopLeft = uint16_t(((top - 1) << 8) | (left - 1));
  windowBottomRight = uint16_t(((bottom - 1) << 8) | (right - 1));
  cursorColumn = left - 1;
  cursorRow = top - 1;
  Changed();
}

uint16_t WindowTopLeft() { return windowTopLeft; }
uint16_t WindowBottomRight() { return windowBottomRight; }

void SetWindowCorners(uint16_t topLeft, uint16_t bottomRight) {
  windowTopLeft = topLeft;
  windowBottomRight = bottomRight;
  Changed();
}

void ClearWindow() {
  const Window w = ClampedWindow();
  for (int r = w.top; r <= w.bottom; ++r) BlankRow(r, w.left, w.right);
  cursorColumn = w.left;
  cursorRow = w.top;
  Changed();
}

void GotoXY(int column, int row) {
  const Window w = ClampedWindow();
  if (column < 1 || row < 1 || column > w.right - w.left + 1 || row > w.bottom - w.top + 1) return;
  cursorColumn = w.left + column - 1;
  cursorRow = w.top + row - 1;
  Changed();
}

int WhereX() { return cursorColumn - ClampedWindow().left + 1; }
int WhereY() { return cursorRow - ClampedWindow().top + 1; }

void SetTextColour(uint8_t colour) {
  attribute = uint8_t((attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? BlinkBit : 0));
}

void SetTextBackground(uint8_t colour) { attribute = uint8_t((attribute & 0x8F) | ((colour & 7) << 4)); }
void SetTextAttribute(uint8_t value) { attribute = value; }
uint8_t TextAttribute() { return attribute; }

void WriteChar(uint8_t ch) {
  PutChar(ch, ClampedWindow());
  Changed();
}

void WriteText(std::string_view text) {
  const Window w = ClampedWindow();
  for (char ch : text) PutChar(uint8_t(ch), w);
  Changed();
}

void WriteLine(std::string_view text) {
  const Window w = ClampedWindow();
  for (char ch : text) PutChar(uint8_t(ch), w);
  NewLine(w);
  Changed();
}

void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursorStart = startLine;
  cursorEnd = endLine;
  Changed();
}

bool HardwareCursorShown() { return (cursorStart & 0x20) == 0; }
uint8_t CursorStartLine() { return cursorStart; }
uint8_t CursorEndLine() { return cursorEnd; }

uint16_t EquipmentWord() { return monochromeAdapter ? 0x30 : 0x20; }

int CursorScreenColumn() { return cursorColumn + 1; }
int CursorScreenRow() { return cursorRow + 1; }

uint64_t ConsoleGeneration() { return generation; }

std::string ShownPageText(std::string_view lineEnd) {
  const uint8_t* shown = ShownTextPage();
  auto code = [&](int row, int column) { return shown[CellOffset(column, row)]; };
  auto blank = [](uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; };
  std::string text, rows;
  for (int row = 0; row < ScreenRows; ++row) {
    int end = ScreenColumns;
    while (end > 0 && blank(code(row, end - 1))) --end;
    std::string line;
    for (int column = 0; column < end; ++column) {
      const uint8_t ch = code(row, column);
      AppendUtf8(blank(ch) ? U' ' : Cp437ToUnicode[ch], line);
    }
    rows += line;
    rows += lineEnd;
    // Blank rows count only when a row with text follows them.
    if (end > 0) {
      text += rows;
      rows.clear();
    }
  }
  return text;
}
