#include "textui/text_windows.h"

#include "platform/console.h"
#include "textui/screen_stack.h"

// The page is there from the start, so the screen stack works even before
// InitTextWindows has run.
uint8_t* VideoPage = TextPage();
bool MonoDisplay = false;
bool CursorVisible = true;

void InitTextWindows() {
  MonoDisplay = false;
  // The cursor is taken to be visible at start; nothing asks the hardware.
  CursorVisible = true;
  // The stack starts empty; a snapshot left from an earlier run is released.
  while (SnapshotTop != nullptr) {
    ScreenSnapshot* previous = SnapshotTop->previous;
    delete SnapshotTop;
    SnapshotTop = previous;
  }
  // Bits 4-5 both set: the initial video mode is 80x25 monochrome.
  if ((EquipmentWord() & 0x30) == 0x30) MonoDisplay = true;
  // Monochrome and colour adapters keep their page at different addresses on
  // the PC; the emulated console has the one page for both.
  VideoPage = TextPage();
}

void SetCursorVisible(bool visible) {
  CursorVisible = visible;
  // Lines 6-7 is the underline cursor; a start line with bit 5 set hides it.
  if (visible) SetCursorShape(0x06, 0x07);
  else SetCursorShape(0xFF, 0xEE);
}

void WriteCentred(uint8_t row, uint16_t width, std::string_view text) {
  // Unsigned 16-bit arithmetic, truncating: an odd leftover puts the extra
  // blank on the right.
  uint16_t column = uint16_t(uint16_t(width - uint16_t(text.size())) / 2 + 1);
  GotoXY(column, row);
  WriteText(text);
}

void WritePadded(uint8_t column, uint8_t row, uint8_t width, std::string_view text) {
  GotoXY(column, row);
  WriteText(text);
  for (size_t n = text.size(); n < width; ++n) WriteChar(' ');
}
