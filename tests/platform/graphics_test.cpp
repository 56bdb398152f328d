#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "support/graphics_mode.h"
#include "support/screen.h"

namespace {

TEST(GraphicsModeTest, DetectionFindsVgaOrTheChosenCga) {
  struct Case {
    bool cga;
    int16_t driver, maxMode;
    int16_t modeAfterInit;
    int maxXAtLowest, maxYAtLowest;  // in mode GetMaxMode - 4 (CGA) or the highest (VGA)
    uint16_t xAspect;
    bool cgaPalette;
  };
  const Case cases[] = {
      {false, VgaDriver, 2, VgaHiMode, 639, 479, 10000, false},
      {true, CgaDriver, 4, 4, 319, 199, 8333, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cga ? "CGA" : "VGA");
    HeadlessOptions options;
    options.cga = c.cga;
    HeadlessStart(options);
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.modeAfterInit);
    EXPECT_EQ(GetMaxMode(), c.maxMode);
    EXPECT_TRUE(InGraphicsMode());
    if (c.cga) SetGraphMode(int16_t(GetMaxMode() - 4));
    EXPECT_EQ(GetMaxX(), c.maxXAtLowest);
    EXPECT_EQ(GetMaxY(), c.maxYAtLowest);
    uint16_t xAspect = 0, yAspect = 0;
    GetAspectRatio(xAspect, yAspect);
    EXPECT_EQ(xAspect, c.xAspect);
    EXPECT_EQ(yAspect, 10000);
    const FrameBuffer fb = CurrentFrameBuffer();
    EXPECT_EQ(fb.width, c.maxXAtLowest + 1);
    EXPECT_EQ(fb.height, c.maxYAtLowest + 1);
    EXPECT_EQ(fb.cga, c.cgaPalette);
  }
}

TEST(GraphicsModeTest, SetGraphModeClearsAndDrawsInTheHighestColourOverTheWholeScreen) {
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "CGA" : "VGA");
    EnterGraphics(cga);
    SetViewPort(10, 10, 20, 20, true);
    SetColor(1);
    PutPixel(0, 0, 2);
    SetGraphMode(cga ? CgaC0Mode : VgaHiMode);
    EXPECT_EQ(HeadlessPixel(10, 10), 0);
    Line(0, 0, GetMaxX(), 0);  // no viewport offset, no clip to the old viewport
    EXPECT_EQ(HeadlessPixel(0, 0), cga ? 3 : 15);
    EXPECT_EQ(HeadlessPixel(GetMaxX(), 0), cga ? 3 : 15);
    Bar(0, 5, 3, 6);
    EXPECT_EQ(HeadlessPixel(3, 6), cga ? 3 : 15);
  }
}

TEST(GraphicsModeTest, ColoursAreTakenModuloTheModesColourCount) {
  struct Case {
    bool cga;
    uint16_t colour;
    int stored;
  };
  const Case cases[] = {{false, 7, 7}, {false, 15, 15}, {false, 16, 0}, {false, 21, 5},
                        {true, 3, 3},  {true, 4, 0},    {true, 7, 3},   {true, 14, 2}};
  for (const Case& c : cases) {
    EnterGraphics(c.cga);
    PutPixel(1, 1, c.colour);
    SetColor(c.colour);
    Line(5, 5, 5, 5);
    EXPECT_EQ(HeadlessPixel(1, 1), c.stored) << (c.cga ? "CGA " : "VGA ") << c.colour;
    EXPECT_EQ(HeadlessPixel(5, 5), c.stored) << (c.cga ? "CGA " : "VGA ") << c.colour;
  }
}

TEST(GraphicsModeTest, RestoreCrtModeGivesABlankPageAndKeepsWindowAndAttribute) {
  HeadlessStart();
  WriteText("before graphics");
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  SetTextWindow(5, 5, 40, 10);
  SetTextAttribute(0x1E);
  GotoXY(3, 3);
  RestoreCrtMode();
  EXPECT_FALSE(InGraphicsMode());
  for (int r = 1; r <= 25; ++r) {
    ASSERT_EQ(TrimmedRow(r), "") << "row " << r;
    ASSERT_TRUE(AttributesAre(r, 1, 80, 0x07));
  }
  EXPECT_EQ(WindowTopLeft(), 0x0404);
  EXPECT_EQ(TextAttribute(), 0x1E);
  EXPECT_EQ(HeadlessCursorColumn(), 5);
  EXPECT_EQ(HeadlessCursorRow(), 5);
  // Graphics can be entered again, cleared.
  PutPixel(3, 3, 9);
  SetGraphMode(mode);
  EXPECT_TRUE(InGraphicsMode());
  EXPECT_EQ(HeadlessPixel(3, 3), 0);
}

TEST(GraphicsModeTest, CloseGraphKeepsThePageAndReleasesTheFramebuffer) {
  HeadlessStart();
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  WriteText("kept");
  CloseGraph();
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_EQ(TrimmedRow(1), "kept");
  EXPECT_EQ(CurrentFrameBuffer().pixels, nullptr);
  EXPECT_EQ(HeadlessPixel(0, 0), -1);
  // Drawing with no framebuffer is harmless.
  PutPixel(0, 0, 1);
  Line(0, 0, 100, 100);
  Circle(5, 5, 3);
  Bar(0, 0, 10, 10);
  OutTextXY(0, 0, "x");
  ClearViewPort();
  ClearDevice();
  EXPECT_TRUE(DrawnTexts().empty());
}

TEST(GraphicsModeTest, ViewportsOffTheScreenOrInsideOutAreRefused) {
  EnterGraphics(false);
  SetViewPort(100, 100, 199, 199, true);
  const int refused[][4] = {
      {-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}, {50, 0, 40, 10}, {0, 50, 10, 40}};
  for (const auto& v : refused) SetViewPort(v[0], v[1], v[2], v[3], false);
  PutPixel(0, 0, 4);
  PutPixel(-1, -1, 4);
  EXPECT_EQ(HeadlessPixel(100, 100), 4);
  EXPECT_EQ(HeadlessPixel(99, 99), 0);
}

TEST(GraphicsModeTest, GenerationMovesWithDrawing) {
  EnterGraphics(false);
  uint64_t last = GraphicsGeneration();
  PutPixel(1, 1, 1);
  EXPECT_NE(GraphicsGeneration(), last);
  last = GraphicsGeneration();
  ClearViewPort();
  EXPECT_NE(GraphicsGeneration(), last);
  last = GraphicsGeneration();
  (void)CurrentFrameBuffer();
  (void)HeadlessPixel(1, 1);
  EXPECT_EQ(GraphicsGeneration(), last);
}

}  // namespace
