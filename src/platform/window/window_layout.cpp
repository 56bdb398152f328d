#include "platform/window/window_layout.h"

#include <algorithm>
#include <cstdint>

int OpeningScale(int usableWidth, int usableHeight) {
  const int fits = std::min(usableWidth / PictureWidth, usableHeight / PictureHeight);
  return std::clamp(fits, 1, 2);
}

bool PointOnPicture(int pointX, int pointY, int pointWidth, int pointHeight, int outputWidth, int outputHeight,
                    int gridWidth, int gridHeight, int& gridX, int& gridY) {
  if (pointWidth <= 0 || pointHeight <= 0 || gridWidth <= 0 || gridHeight <= 0) return false;
  if (pointX < 0 || pointY < 0 || pointX >= pointWidth || pointY >= pointHeight) return false;
  const PictureRect fit = FitPicture(outputWidth, outputHeight);
  if (fit.width <= 0 || fit.height <= 0) return false;
  // The output pixel under the point, then its place on the picture.
  const int64_t outX = int64_t(pointX) * outputWidth / pointWidth - fit.x;
  const int64_t outY = int64_t(pointY) * outputHeight / pointHeight - fit.y;
  if (outX < 0 || outY < 0 || outX >= fit.width || outY >= fit.height) return false;
  gridX = int(outX * gridWidth / fit.width);
  gridY = int(outY * gridHeight / fit.height);
  return true;
}
