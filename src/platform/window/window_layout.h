// Where a point of the window lands on its picture, which FitPicture places
// in the window's output (platform/picture_fit.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_fit.h"

struct PicturePoint {
  int64_t x = -1, y = -1;  // output pixels from the picture's top left corner
  PictureRect fit;         // where the picture stands in the output
};

// The window's point (pointX, pointY) of a window pointWidth x pointHeight
// points whose output is outputWidth x outputHeight pixels (more on a
// high-density display), on the picture: outside it on the bars around it or
// outside the window.
PicturePoint WindowPointOnPicture(int pointX, int pointY, int pointWidth, int pointHeight, int outputWidth,
                                  int outputHeight);

// The state line (platform/status.h) laid out in the margin a full-screen
// picture leaves beside it, marginWidth x marginHeight pixels, with a glyph's
// width to spare: each part (the line split at " - ") on a line of its own in
// 8x16 glyphs at the largest scale up to 3 at which every part fits; at scale
// 1 a part too long is wrapped at its spaces, and a word too long is cut. No
// lines when not even one glyph fits.
struct MarginText {
  int scale = 0;
  std::vector<std::string> lines;
};
MarginText LayOutMargin(std::string_view line, int marginWidth, int marginHeight);
