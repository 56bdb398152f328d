#include "platform/rgba_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen_render.h"
#include "support/graphics_mode.h"

namespace {

// The picture shows exactly what the screen renderer draws, alpha 255.
// The text page as drawn with the cursor off, so that a write changes only
// its own cell.
void ExpectSameAsRenderer(const RgbaPicture& picture, int cellWidth) {
  const RgbImage image = InGraphicsMode() ? RenderFrameBuffer() : RenderTextPage(cellWidth, false, true);
  ASSERT_EQ(picture.width, image.width);
  ASSERT_EQ(picture.height, image.height);
  for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
    ASSERT_EQ(picture.rgba[i * 4], image.rgb[i * 3]) << "pixel " << i;
    ASSERT_EQ(picture.rgba[i * 4 + 1], image.rgb[i * 3 + 1]) << "pixel " << i;
    ASSERT_EQ(picture.rgba[i * 4 + 2], image.rgb[i * 3 + 2]) << "pixel " << i;
    ASSERT_EQ(picture.rgba[i * 4 + 3], 255) << "pixel " << i;
  }
}

std::string Describe(const ChangedRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST(RgbaPictureTest, AFrameBufferChangeConvertsOnlyTheRowsAndColumnsItSpans) {
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "CGA" : "VGA");
    EnterGraphics(cga);
    RgbaPicture picture;
    const ChangedRect first = UpdateRgbaPicture(picture, 9, true, true);
    EXPECT_EQ(Describe(first), cga ? "0,0 320x200" : "0,0 640x480") << "a new picture is all new";
    EXPECT_EQ(Describe(UpdateRgbaPicture(picture, 9, true, true)), "0,0 0x0") << "nothing changed";
    PutPixel(10, 20, 3);
    PutPixel(30, 25, 7);  // wraps to 3 on CGA, as the renderer shows it
    EXPECT_EQ(Describe(UpdateRgbaPicture(picture, 9, true, true)), "10,20 21x6");
    ExpectSameAsRenderer(picture, 9);
    // A pixel set to the colour it had is no change.
    PutPixel(10, 20, 3);
    EXPECT_EQ(Describe(UpdateRgbaPicture(picture, 9, true, true)), "0,0 0x0");
  }
}

TEST(RgbaPictureTest, TheTextPageAndAModeSwitchAreShownWhole) {
  EnterGraphics();
  RgbaPicture picture;
  UpdateRgbaPicture(picture, 9, false, true);
  RestoreCrtMode();
  EXPECT_EQ(Describe(UpdateRgbaPicture(picture, 9, false, true)), "0,0 720x400");
  ExpectSameAsRenderer(picture, 9);
  // One character in the third row, third column: its cell's 16 lines.
  GotoXY(3, 3);
  WriteText("X");
  const ChangedRect cell = UpdateRgbaPicture(picture, 9, false, true);
  EXPECT_GE(cell.y, 32);
  EXPECT_LE(cell.y + cell.height, 48);
  EXPECT_GE(cell.x, 18);
  EXPECT_LE(cell.x + cell.width, 27);
  ExpectSameAsRenderer(picture, 9);
  // Eight-dot cells are another size: whole again.
  EXPECT_EQ(Describe(UpdateRgbaPicture(picture, 8, false, true)), "0,0 640x400");
  ExpectSameAsRenderer(picture, 8);
}

}  // namespace
