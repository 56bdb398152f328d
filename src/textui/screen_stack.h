// The stack of saved text screens, and framed pop-up windows opened on it.
#pragma once
#include <cstdint>

#include "platform/console.h"

struct ScreenSnapshot {
  uint8_t page[TextPageBytes];
  bool savedCursorVisible;
  uint8_t cursorColumn;  // relative to the window then in force
  uint8_t cursorRow;
  uint16_t windowTopLeft;  // zero-based column in the low byte, row in the high byte
  uint16_t windowBottomRight;
  uint8_t attribute;
  ScreenSnapshot* previous;
};
extern ScreenSnapshot* SnapshotTop;

void PushScreen();
void PopScreen();
// left/top: absolute 1-based corner of the inner area; width/height: its size.
// The frame takes one more column each side and one more row above and below.
void OpenFramedWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t textColour,
                      uint8_t backColour, uint8_t frameColour);
void CloseFramedWindow();

// The single-line box of a framed window, drawn from (1, 1) of the current
// window: `width` columns and `height` rows inside the frame. The window must
// be one row taller than the frame so the last corner does not scroll.
void DrawFrame(uint8_t width, uint8_t height);
