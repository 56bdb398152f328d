#include "platform/window/window_layout.h"

#include <gtest/gtest.h>

namespace {

struct FitRow {
  int outputWidth, outputHeight;
  PictureRect expected;
};

TEST(WindowLayout, PictureIsCentredIn4To3AtWholeMultiplesWhenTheyFit) {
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

}  // namespace
