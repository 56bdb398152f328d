#include "sim/plotting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// A plot area 0..100 by 0..80 with its centre at (50, 40), one km per pixel
// on both axes (half-widths 50 and 40 km), in the top-left of a VGA (or CGA)
// screen, as the simulation screen leaves it for the plotting procedures.
class Plotting : public ::testing::Test {
 protected:
  void Start(bool cga) {
    HeadlessStart({.cga = cga});
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
    SetGraphMode(cga ? CgaC0Mode : VgaHiMode);
    SetViewPort(0, 0, 100, 80, true);
    CurrentPlot = {100, 50, 40, driver};
  }
  void SetUp() override { Start(false); }

  // Slot 0 is the centre body at the origin; the others follow.
  static Body At(double x, double y, uint8_t colour = 14, double radius = 0, const char* name = "X") {
    Body b;
    b.name = name;
    b.x = x, b.y = y;
    b.colour = colour;
    b.radius = radius;
    b.screenX = -1, b.screenY = -1, b.screenRadius = 0;
    return b;
  }

  enum Mode { Dot, Trail, Circle, Name };
  void Plot(Mode mode, std::vector<Body>& bodies, uint8_t trailColour = 8) {
    const int8_t lastIndex = int8_t(bodies.size() - 1);
    switch (mode) {
      case Dot: PlotDot(lastIndex, bodies.data(), 0, 1, 1, 50, 40); break;
      case Trail: PlotTrail(lastIndex, bodies.data(), 0, 1, 1, 50, 40, trailColour); break;
      case Circle: PlotCircle(lastIndex, bodies.data(), 0, 1, 1, 50, 40); break;
      case Name: PlotName(lastIndex, bodies.data(), 0, 1, 1, 50, 40); break;
    }
  }

  static int LitPixels() {
    int lit = 0;
    for (int y = 0; y <= 80; ++y)
      for (int x = 0; x <= 100; ++x) lit += HeadlessPixel(x, y) != 0;
    return lit;
  }
};

TEST_F(Plotting, ProjectsAroundTheCentreBodyRoundingHalvesToEven) {
  struct Row {
    double x, y;
    int px, py;
  };
  // clang-format off
  const Row rows[] = {
      {0, 0, 50, 40},        {10, 0, 60, 40},     {0, 10, 50, 30},   {-20, -15, 30, 55},
      {2.5, 0, 52, 40},      {3.5, 0, 54, 40},    {-2.5, 0, 48, 40}, {0, 2.5, 50, 38},
      {0, -3.5, 50, 44},     {49.9, -39.9, 100, 80},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("body at " + std::to_string(row.x) + ", " + std::to_string(row.y));
    Start(false);
    std::vector<Body> bodies = {At(1e6, -1e6), At(1e6 + row.x, -1e6 + row.y)};
    bodies[1].z = 1e9;  // z plays no part
    Plot(Dot, bodies);
    EXPECT_EQ(bodies[0].screenX, 50);
    EXPECT_EQ(bodies[0].screenY, 40);
    EXPECT_EQ(bodies[1].screenX, row.px);
    EXPECT_EQ(bodies[1].screenY, row.py);
    EXPECT_EQ(HeadlessPixel(row.px, row.py), 14);
  }
}

TEST_F(Plotting, EachAxisHasItsOwnScaleAndTheRadiusTheHorizontalOne) {
  // 2 km a pixel across, 0.5 km a pixel up and down (half-widths 100 and 20).
  struct Row {
    Mode mode;
    int16_t screenRadius;  // Dot and Trail leave the starting 0
  };
  const Row rows[] = {{Dot, 0}, {Trail, 0}, {Circle, 3}, {Name, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode));
    Start(false);
    std::vector<Body> bodies = {At(0, 0, 15), At(30, 5, 14, 6), At(150, 0, 13), At(0, 25, 12)};
    switch (row.mode) {
      case Dot: PlotDot(3, bodies.data(), 0, 2, 0.5, 100, 20); break;
      case Trail: PlotTrail(3, bodies.data(), 0, 2, 0.5, 100, 20, 8); break;
      case Circle: PlotCircle(3, bodies.data(), 0, 2, 0.5, 100, 20); break;
      case Name: PlotName(3, bodies.data(), 0, 2, 0.5, 100, 20); break;
    }
    EXPECT_EQ(bodies[1].screenX, 65);
    EXPECT_EQ(bodies[1].screenY, 30);
    EXPECT_EQ(bodies[1].screenRadius, row.screenRadius);
    EXPECT_EQ(bodies[2].screenX, -1) << "150 km across is beyond the half-width of 100";
    EXPECT_EQ(bodies[3].screenX, -1) << "25 km up is beyond the half-width of 20";
  }
}

TEST_F(Plotting, TheViewBoundsAreStrictAndALeavingBodyIsWipedOnce) {
  for (auto [x, y] :
       {std::pair{50.0, 0.0}, {-50.0, 0.0}, {0.0, 40.0}, {0.0, -40.0}, {NAN, 0.0}, {1e300, 1e300}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    for (Mode mode : {Dot, Trail, Circle, Name}) {
      Start(false);
      std::vector<Body> bodies = {At(0, 0), At(10, 10)};
      Plot(mode, bodies);
      ASSERT_NE(HeadlessPixel(60, 30), 0);
      bodies[1].x = x, bodies[1].y = y;
      Plot(mode, bodies);
      EXPECT_EQ(HeadlessPixel(60, 30), mode == Trail ? 8 : 0) << "mode " << mode;
      EXPECT_EQ(bodies[1].screenX, -1);
      EXPECT_EQ(bodies[1].screenY, -1);
      EXPECT_EQ(bodies[1].screenRadius, 0);
      const int lit = LitPixels();
      Plot(mode, bodies);  // the wipe at (-1, -1) draws nothing
      EXPECT_EQ(LitPixels(), lit) << "mode " << mode;
    }
  }
}

TEST_F(Plotting, DotModeMovesThePixel) {
  std::vector<Body> bodies = {At(0, 0, 15), At(10, 0)};
  Plot(Dot, bodies);
  bodies[1].x = 11;
  Plot(Dot, bodies);
  EXPECT_EQ(HeadlessPixel(60, 40), 0);
  EXPECT_EQ(HeadlessPixel(61, 40), 14);
  EXPECT_EQ(HeadlessPixel(50, 40), 15);
  EXPECT_EQ(LitPixels(), 2);
  EXPECT_EQ(bodies[1].screenRadius, 0) << "Dot mode leaves the radius alone";
}

TEST_F(Plotting, TrailModeLeavesTheTrailAndSetsTheBodyApartFromIt) {
  struct Row {
    bool cga;
    uint8_t trailColour, bodyColour, drawnIn;
  };
  // clang-format off
  const Row rows[] = {
      {false, 8, 14, 14}, {false, 8, 8, 3}, {true, 2, 3, 3}, {true, 2, 2, 1},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("cga " + std::to_string(row.cga) + ", body colour " + std::to_string(row.bodyColour));
    Start(row.cga);
    std::vector<Body> bodies = {At(0, 0, 0), At(10, 0, row.bodyColour)};
    bodies[1].screenRadius = 7;
    for (int x = 10; x <= 12; ++x) {
      bodies[1].x = x;
      Plot(Trail, bodies, row.trailColour);
    }
    EXPECT_EQ(HeadlessPixel(60, 40), row.trailColour);
    EXPECT_EQ(HeadlessPixel(61, 40), row.trailColour);
    EXPECT_EQ(HeadlessPixel(62, 40), row.drawnIn);
    EXPECT_EQ(bodies[1].screenRadius, 7) << "Trail mode leaves the radius alone";
  }
}

TEST_F(Plotting, CircleModeDrawsCirclesOnlyThatPassTheCircleTest) {
  struct Row {
    double radius;  // km, one km a pixel
    int16_t screenRadius;
    bool circle;
  };
  // clang-format off
  const Row rows[] = {
      {5, 5, true},          {4.5, 4, true},     {5.5, 6, true},          {0.4, 0, false},
      {100, 100, true},      {101, 101, false},  {-3, -3, true},          {1e12, INT16_MAX, false},
      {-1e12, INT16_MIN, true}, {NAN, 0, false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE("radius " + std::to_string(row.radius));
    Start(false);
    std::vector<Body> bodies = {At(0, 0, 0), At(10, 0, 12, row.radius)};
    Plot(Circle, bodies);
    EXPECT_EQ(bodies[1].screenRadius, row.screenRadius);
    const int r = std::abs(int(row.screenRadius));
    if (row.circle) {
      EXPECT_EQ(HeadlessPixel(60, 40), 0) << "the centre of an outline is not drawn";
      if (60 + r <= 100) {
        EXPECT_EQ(HeadlessPixel(60 + r, 40), 12);
      }
      if (60 - r >= 0) {
        EXPECT_EQ(HeadlessPixel(60 - r, 40), 12);
      }
    } else {
      EXPECT_EQ(HeadlessPixel(60, 40), 12);
      EXPECT_EQ(LitPixels(), 1);
    }
    // The next call wipes exactly what this one drew.
    bodies[1].x = 1000;
    Plot(Circle, bodies);
    EXPECT_EQ(LitPixels(), 0);
  }
}

TEST_F(Plotting, NameModeWritesTheFirstLetterAndWipesTheOldOne) {
  std::vector<Body> bodies = {At(0, 0, 0, 0, ""), At(10, 0, 10, 3, "Earth")};
  Plot(Name, bodies);
  ASSERT_EQ(DrawnTexts().size(), 1u) << "a body without a name has no label";
  EXPECT_EQ(DrawnTexts()[0].text, "E");
  EXPECT_EQ(DrawnTexts()[0].x, 65);
  EXPECT_EQ(DrawnTexts()[0].y, 40);
  EXPECT_EQ(DrawnTexts()[0].colour, 10);
  EXPECT_EQ(HeadlessPixel(63, 40), 10) << "the circle of radius 3";
  EXPECT_EQ(HeadlessPixel(50, 40), 0) << "the centre body as a pixel in colour 0";

  bodies[1].x = 20;
  Plot(Name, bodies);
  ASSERT_EQ(DrawnTexts().size(), 1u);
  EXPECT_EQ(DrawnTexts()[0].x, 75);
  EXPECT_EQ(HeadlessPixel(63, 40), 0) << "the old circle is wiped";
  EXPECT_EQ(HeadlessPixel(73, 40), 10);
  // Below the new circle, where only the old letter's glyph could be.
  for (int x = 65; x < 73; ++x)
    for (int y = 44; y < 48; ++y) ASSERT_EQ(HeadlessPixel(x, y), 0) << "old letter at " << x << ", " << y;

  bodies[1].x = 1000;
  Plot(Name, bodies);
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(Plotting, ALaterSlotsWipeCanEraseAnEarlierSlotsNewMark) {
  std::vector<Body> bodies = {At(0, 0, 15), At(10, 10, 14), At(20, 20, 13)};
  Plot(Dot, bodies);
  bodies[1].x = 20, bodies[1].y = 20;  // onto body 2's old pixel
  bodies[2].x = 30, bodies[2].y = 30;
  Plot(Dot, bodies);
  EXPECT_EQ(bodies[1].screenX, 70);
  EXPECT_EQ(HeadlessPixel(70, 20), 0);
  EXPECT_EQ(HeadlessPixel(80, 10), 13);
}

TEST_F(Plotting, TheCentreIsWhicheverSlotIsNamed) {
  std::vector<Body> bodies = {At(0, 0, 15), At(10, 10, 14)};
  PlotDot(1, bodies.data(), 1, 1, 1, 50, 40);
  EXPECT_EQ(bodies[1].screenX, 50);
  EXPECT_EQ(bodies[1].screenY, 40);
  EXPECT_EQ(bodies[0].screenX, 40);
  EXPECT_EQ(bodies[0].screenY, 50);
}

}  // namespace
