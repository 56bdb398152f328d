#include "platform/window/window_layout.h"

#include <gtest/gtest.h>

namespace {

struct FitRow {
  int outputWidth, outputHeight;
  PictureRect expected;
};

TEST(WindowLayout, PictureIsCentredIn4To3AtWholeMultiplesWhenTheyFit) {
  // clang-format off
  const FitRow rows[] = {
      {1280, 960, {0, 0, 1280, 960}},     // the opening size: twice 640x480
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},  // full HD: 2x, not a stretched 1440x1080
      {1920, 1440, {0, 0, 1920, 1440}},    // 3x
      {1300, 1000, {10, 20, 1280, 960}},
      {2000, 960, {360, 0, 1280, 960}},    // wide window: bars left and right
      {1279, 959, {319, 239, 640, 480}},   // just below 2x falls back to 1x
      {600, 600, {0, 75, 600, 450}},       // smaller than 640x480: as large as fits
      {800, 300, {200, 0, 400, 300}},
      {320, 240, {0, 0, 320, 240}},
      {0, 480, {0, 0, 0, 0}},
      {640, -5, {0, 0, 0, 0}},
  };
  // clang-format on
  for (const FitRow& row : rows) {
    const PictureRect got = FitPicture(row.outputWidth, row.outputHeight);
    EXPECT_EQ(got.x, row.expected.x) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(got.y, row.expected.y) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(got.width, row.expected.width) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(got.height, row.expected.height) << row.outputWidth << "x" << row.outputHeight;
  }
}

TEST(WindowLayout, WindowOpensAtTwiceTheSizeUnlessTheDesktopIsSmaller) {
  EXPECT_EQ(OpeningScale(1920, 1050), 2);
  EXPECT_EQ(OpeningScale(3840, 2100), 2);
  EXPECT_EQ(OpeningScale(1366, 738), 1);  // a laptop: 960 rows do not fit
  EXPECT_EQ(OpeningScale(1280, 960), 2);
  EXPECT_EQ(OpeningScale(600, 400), 1);   // even 1x does not fit: the window manager must cope
  EXPECT_EQ(OpeningScale(0, 0), 1);
}

TEST(WindowLayout, APointMapsThroughTheLetterboxedPictureToItsCell) {
  struct Case {
    const char* what;
    int pointX, pointY, pointWidth, pointHeight, outputWidth, outputHeight, gridWidth, gridHeight;
    bool onPicture;
    int gridX, gridY;
  };
  const Case cases[] = {
      {"the top left text cell", 0, 0, 1280, 960, 1280, 960, 80, 25, true, 0, 0},
      {"the last pixel of the first cell", 15, 37, 1280, 960, 1280, 960, 80, 25, true, 0, 0},
      {"the next cell along and down", 16, 39, 1280, 960, 1280, 960, 80, 25, true, 1, 1},
      {"the bottom right text cell", 1279, 959, 1280, 960, 1280, 960, 80, 25, true, 79, 24},
      {"a framebuffer pixel at twice the size", 641, 479, 1280, 960, 1280, 960, 640, 480, true, 320, 239},
      {"320x200 at four pixels a pixel", 1279, 959, 1280, 960, 1280, 960, 320, 200, true, 319, 199},
      // A wide window: the 1280x960 picture stands 320 pixels in, bars either side.
      {"the left bar", 319, 500, 1920, 960, 1920, 960, 80, 25, false, 0, 0},
      {"the picture's first column", 320, 500, 1920, 960, 1920, 960, 80, 25, true, 0, 13},
      {"the right bar", 1600, 500, 1920, 960, 1920, 960, 80, 25, false, 0, 0},
      // A tall window: the picture at 640x480 stands 110 pixels down.
      {"the bar above", 10, 109, 700, 700, 700, 700, 640, 480, false, 0, 0},
      {"the picture's first row", 40, 110, 700, 700, 700, 700, 640, 480, true, 10, 0},
      {"the bar below", 40, 590, 700, 700, 700, 700, 640, 480, false, 0, 0},
      // High density: points are half the output's pixels.
      {"a point on a doubled output", 320, 240, 640, 480, 1280, 960, 640, 480, true, 320, 240},
      {"the last point on a doubled output", 639, 479, 640, 480, 1280, 960, 80, 25, true, 79, 24},
      // A window smaller than one picture: as large as fits, bars on one side.
      {"a small window", 399, 100, 400, 400, 400, 400, 80, 25, true, 79, 4},
      {"outside the window", 1280, 10, 1280, 960, 1280, 960, 80, 25, false, 0, 0},
      {"a point left of the window", -1, 10, 1280, 960, 1280, 960, 80, 25, false, 0, 0},
      {"an empty window", 0, 0, 0, 0, 0, 0, 80, 25, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int x = 0, y = 0;
    EXPECT_EQ(PointOnPicture(c.pointX, c.pointY, c.pointWidth, c.pointHeight, c.outputWidth, c.outputHeight,
                             c.gridWidth, c.gridHeight, x, y),
              c.onPicture);
    if (c.onPicture) {
      EXPECT_EQ(x, c.gridX);
      EXPECT_EQ(y, c.gridY);
    }
  }
}

}  // namespace
