// The screen as RGBA bytes, kept from one present to the next so that only
// the rows that changed are converted again: for a backend that hands the
// picture on in that form (the page's canvas takes R, G, B, A a pixel). A
// simulation step changes a dozen dots and a number of the panel; converting
// and sending the whole picture each time would cost a hundred times that.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen_render.h"

struct ChangedRect {
  int x = 0, y = 0, width = 0, height = 0;  // empty when width or height is 0
};

struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, row by row, alpha 255
  // What the rows were made from: the framebuffer's colour indices, or the
  // text page's RGB picture.
  bool fromFrameBuffer = false;
  std::vector<uint8_t> indices;
  RgbImage text;
  RgbImage rendered;  // the text page as rendered now, before it is compared
};

// Brings the picture up to the screen in its mode (the text page drawn in
// cells cellWidth wide, with the cursor and blinking text in the phases
// given) and returns the rectangle that changed: all of it after a change of
// mode or size, nothing when nothing changed. The rgba buffer moves only when
// the size changes.
ChangedRect UpdateRgbaPicture(RgbaPicture& picture, int cellWidth, bool cursorOn, bool blinkOn);
