#include "platform/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"

namespace {

bool integerScaling = false;

// The largest 4:3 rectangle within width x height.
PictureRect Largest4To3(int width, int height) {
  if (int64_t(width) * 3 > int64_t(height) * 4) return {0, 0, int(int64_t(height) * 4 / 3), height};
  return {0, 0, width, int(int64_t(width) * 3 / 4)};
}

// Centred, at the largest whole multiple of 640x480 that fits, or when none
// does the largest 4:3 rectangle.
PictureRect Fit(int outputWidth, int outputHeight, bool wholeMultiples) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  PictureRect fit = Largest4To3(outputWidth, outputHeight);
  const int scale = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
  if (wholeMultiples && scale >= 1) fit = {0, 0, PictureWidth * scale, PictureHeight * scale};
  fit.x = (outputWidth - fit.width) / 2;
  fit.y = (outputHeight - fit.height) / 2;
  return fit;
}

}  // namespace

void SetIntegerScaling(bool on) { integerScaling = on; }
bool IntegerScaling() { return integerScaling; }

PictureRect FitPicture(int outputWidth, int outputHeight) {
  return Fit(outputWidth, outputHeight, integerScaling);
}

PictureRect FitPictureInWholeMultiples(int outputWidth, int outputHeight) {
  return Fit(outputWidth, outputHeight, true);
}

PictureRect OpeningWindowSize(int usableWidth, int usableHeight) {
  const PictureRect within = Largest4To3(std::max(usableWidth, 0) / 5 * 4, std::max(usableHeight, 0) / 5 * 4);
  // Exactly 4:3, so that the picture fills the window with no bar.
  const int units = std::max(std::min(within.width / 4, within.height / 3), PictureHeight / 3);
  return {0, 0, units * 4, units * 3};
}

bool PointOnGrid(int64_t x, int64_t y, int64_t pictureWidth, int64_t pictureHeight, int gridWidth,
                 int gridHeight, int& gridX, int& gridY) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || gridWidth <= 0 || gridHeight <= 0) return false;
  if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return false;
  gridX = int(x * gridWidth / pictureWidth);
  gridY = int(y * gridHeight / pictureHeight);
  return true;
}

bool PlaceMouseOnPicture(MouseEvent& event, int64_t x, int64_t y, int64_t pictureWidth,
                         int64_t pictureHeight) {
  const bool graphics = InGraphicsMode();
  const FrameBuffer frame = CurrentFrameBuffer();
  int gridX = 0, gridY = 0;
  bool placed = PointOnGrid(x, y, pictureWidth, pictureHeight, graphics ? frame.width : ScreenColumns,
                            graphics ? frame.height : ScreenRows, gridX, gridY);
  if (placed && graphics) {
    placed = PlaceMouseAtPixel(event, gridX, gridY);
  } else if (placed) {
    event.column = gridX + 1;
    event.row = gridY + 1;
  }
  return placed || event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown;
}

std::vector<Span> ScaleSpans(int source, int target) {
  std::vector<Span> spans(size_t(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    const int from = int(int64_t(i) * source / target);
    spans[size_t(i)] = {from, std::max(from + 1, int(int64_t(i + 1) * source / target))};
  }
  return spans;
}
