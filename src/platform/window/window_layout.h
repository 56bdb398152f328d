// Where a point of the window lands on its picture, which FitPicture places
// in the window's output (platform/picture_fit.h).
#pragma once
#include <cstdint>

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
