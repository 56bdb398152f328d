#include "platform/picture_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "support/graphics_mode.h"

namespace {

std::string SizeName(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

TEST(PictureLayout, ThePictureIsTheLargest4To3RectangleThatFitsCentred) {
  struct Row {
    int outputWidth, outputHeight;
    bool integerScaling;
    PictureRect expected;
  };
  const Row rows[] = {
      {1280, 960, false, {0, 0, 1280, 960}},
      {640, 480, false, {0, 0, 640, 480}},
      {1366, 768, false, {171, 0, 1024, 768}},    // a laptop in full screen: no longer 640x480
      {1920, 1080, false, {240, 0, 1440, 1080}},  // full HD: 1440x1080, not 2x
      {1000, 750, false, {0, 0, 1000, 750}},
      {1024, 768, false, {0, 0, 1024, 768}},
      {1000, 700, false, {33, 0, 933, 700}},
      {800, 700, false, {0, 50, 800, 600}},  // taller than 4:3: bars above and below
      {1279, 959, false, {0, 0, 1278, 959}},
      {600, 600, false, {0, 75, 600, 450}},
      {320, 240, false, {0, 0, 320, 240}},
      {0, 480, false, {0, 0, 0, 0}},
      {640, -5, false, {0, 0, 0, 0}},
      // Whole multiples only, where one fits; below that as large as fits.
      {1366, 768, true, {363, 144, 640, 480}},
      {1920, 1080, true, {320, 60, 1280, 960}},
      {1920, 1440, true, {0, 0, 1920, 1440}},
      {1279, 959, true, {319, 239, 640, 480}},
      {600, 600, true, {0, 75, 600, 450}},
      {800, 300, true, {200, 0, 400, 300}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(SizeName(row.outputWidth, row.outputHeight) + (row.integerScaling ? " integer" : ""));
    SetIntegerScaling(row.integerScaling);
    const PictureRect got = FitPicture(row.outputWidth, row.outputHeight);
    EXPECT_EQ(got.x, row.expected.x);
    EXPECT_EQ(got.y, row.expected.y);
    EXPECT_EQ(got.width, row.expected.width);
    EXPECT_EQ(got.height, row.expected.height);
  }
  SetIntegerScaling(false);
}

TEST(PictureLayout, TheWindowOpensAt4To3WithinFourFifthsOfTheDesktopAndAtLeast640x480) {
  struct Row {
    int usableWidth, usableHeight, width, height;
  };
  const Row rows[] = {
      {1366, 768, 816, 612},   {1366, 738, 784, 588},  // a laptop, with and without a panel
      {1920, 1080, 1152, 864}, {1920, 1050, 1120, 840}, {3840, 2160, 2304, 1728},
      {1280, 1024, 1024, 768}, {800, 600, 640, 480},    {0, 0, 640, 480},
  };
  for (const Row& row : rows) {
    const PictureRect size = OpeningWindowSize(row.usableWidth, row.usableHeight);
    EXPECT_EQ(SizeName(size.width, size.height), SizeName(row.width, row.height))
        << SizeName(row.usableWidth, row.usableHeight);
  }
}

TEST(PictureLayout, APointOnThePictureIsACellOfTheGridOverIt) {
  struct Row {
    int64_t x, y, pictureWidth, pictureHeight;
    int gridWidth, gridHeight;
    bool on;
    int gridX, gridY;
  };
  constexpr int S = 65536;  // the page's fractions of its canvas
  const Row rows[] = {
      {0, 0, S, S, 80, 25, true, 0, 0},
      {S / 80 - 1, S / 25 - 1, S, S, 80, 25, true, 0, 0},
      {S / 80 + 1, S / 25 + 2, S, S, 80, 25, true, 1, 1},
      {S - 1, S - 1, S, S, 80, 25, true, 79, 24},
      {S / 2, S / 2, S, S, 640, 480, true, 320, 240},
      {S - 1, S - 1, S, S, 320, 200, true, 319, 199},
      {1439, 1079, 1440, 1080, 640, 480, true, 639, 479},
      {S, 10, S, S, 80, 25, false, 0, 0},
      {-1, 10, S, S, 80, 25, false, 0, 0},
      {10, S, S, S, 640, 480, false, 0, 0},
      {10, 10, S, S, 0, 0, false, 0, 0},
      {0, 0, 0, 0, 80, 25, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " of " +
                 SizeName(int(r.pictureWidth), int(r.pictureHeight)));
    int x = -1, y = -1;
    ASSERT_EQ(PointOnGrid(r.x, r.y, r.pictureWidth, r.pictureHeight, r.gridWidth, r.gridHeight, x, y), r.on);
    if (!r.on) continue;
    EXPECT_EQ(x, r.gridX);
    EXPECT_EQ(y, r.gridY);
  }
}

// The window and the page place their pointer events alike: a text cell, or
// in graphics mode the framebuffer's pixel and the cell over it; off the
// picture only a wheel step goes on, without a place.
TEST(PictureLayout, APointerEventIsPlacedOnTheCellOrPixelOrGoesOnOnlyAsAWheelStep) {
  struct Row {
    const char* what;
    bool graphics;
    MouseAction action;
    int64_t x, y;
    bool delivered;
    int column, row, pixelX, pixelY;
  };
  using enum MouseAction;
  const Row rows[] = {
      {"a text cell", false, Press, 9 * 16 + 3, 134, true, 10, 4, -1, -1},
      {"a framebuffer pixel", true, Press, 201, 101, true, 13, 3, 100, 50},
      {"the last pixel", true, Move, 1279, 959, true, 80, 25, 639, 479},
      {"off the picture", false, Press, 1280, 10, false, 0, 0, -1, -1},
      {"off it in graphics", true, Move, -1, 10, false, 0, 0, -1, -1},
      {"a wheel step off it", true, WheelUp, -1, -1, true, 0, 0, -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.graphics) EnterGraphics();
    else HeadlessStart();
    MouseEvent event;
    event.action = r.action;
    EXPECT_EQ(PlaceMouseOnPicture(event, r.x, r.y, 1280, 960), r.delivered);
    EXPECT_EQ(event.column, r.column);
    EXPECT_EQ(event.row, r.row);
    EXPECT_EQ(event.x, r.pixelX);
    EXPECT_EQ(event.y, r.pixelY);
  }
  HeadlessStart();
}

}  // namespace
