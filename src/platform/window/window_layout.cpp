#include "platform/window/window_layout.h"

#include <algorithm>
#include <cstdint>

PictureRect FitPicture(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int scale = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
  int width = 0, height = 0;
  if (scale >= 1) {
    width = PictureWidth * scale;
    height = PictureHeight * scale;
  } else if (int64_t(outputWidth) * 3 > int64_t(outputHeight) * 4) {
    height = outputHeight;  // wider than 4:3: bars left and right
    width = int(int64_t(height) * 4 / 3);
  } else {
    width = outputWidth;
    height = int(int64_t(width) * 3 / 4);
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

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
