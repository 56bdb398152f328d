#include "platform/window/window_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points of the window through the picture FitPicture places in it to the
// cell of the grid over the picture: the text page, or the framebuffer.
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
      // A tall window: the picture fills its width, 700x525, 87 pixels down.
      {"the bar above", 10, 86, 700, 700, 700, 700, 640, 480, false, 0, 0},
      {"the picture's first row", 40, 87, 700, 700, 700, 700, 640, 480, true, 36, 0},
      {"the picture's last row", 699, 611, 700, 700, 700, 700, 640, 480, true, 639, 479},
      {"the bar below", 40, 612, 700, 700, 700, 700, 640, 480, false, 0, 0},
      // A laptop's screen in full screen: 1024x768, 171 pixels in.
      {"full screen on a laptop", 171 + 512, 384, 1366, 768, 1366, 768, 640, 480, true, 320, 240},
      {"its left margin", 170, 384, 1366, 768, 1366, 768, 80, 25, false, 0, 0},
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
    const PicturePoint point =
        WindowPointOnPicture(c.pointX, c.pointY, c.pointWidth, c.pointHeight, c.outputWidth, c.outputHeight);
    int x = 0, y = 0;
    EXPECT_EQ(
        PointOnGrid(point.x, point.y, point.fit.width, point.fit.height, c.gridWidth, c.gridHeight, x, y),
        c.onPicture);
    if (c.onPicture) {
      EXPECT_EQ(x, c.gridX);
      EXPECT_EQ(y, c.gridY);
    }
  }
}

// Beside a full-screen picture the state line stands a part a line, as large
// as the margin lets every part stand whole, else wrapped at scale 1.
TEST(WindowLayout, TheStateLineIsLaidOutInTheMarginBesideThePicture) {
  struct Row {
    const char* what;
    const char* line;
    int marginWidth, marginHeight;
    int scale;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"full HD's margin", "60 steps/s - paused", 240, 1080, 2, {"60 steps/s", "paused"}},
      {"a short part at three", "paused", 240, 1080, 3, {"paused"}},
      {"a laptop's margin", "60 steps/s - paused", 171, 768, 1, {"60 steps/s", "paused"}},
      {"a name wrapped at its space", "saved corvalen-001.png", 171, 768, 1, {"saved", "corvalen-001.png"}},
      {"a word cut", "saved corvalen-001.png", 100, 768, 1, {"saved", "corvalen-00"}},
      {"no room for a glyph", "paused", 15, 768, 0, {}},
      {"nothing to say", "", 240, 1080, 0, {}},
      {"rows run out", "a - b - c", 240, 48, 1, {"a", "b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const MarginText text = LayOutMargin(row.line, row.marginWidth, row.marginHeight);
    EXPECT_EQ(text.scale, row.scale);
    EXPECT_EQ(text.lines, row.lines);
  }
}

}  // namespace
