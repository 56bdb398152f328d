#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "support/graphics_mode.h"

namespace {

using Points = std::set<std::pair<int, int>>;

Points LitPixels() {
  Points lit;
  const FrameBuffer fb = CurrentFrameBuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.pixels[y * fb.width + x]) lit.insert({x, y});
  return lit;
}

TEST(PutPixelTest, IsRelativeToTheViewportAndClippedToIt) {
  EnterGraphics();
  SetViewPort(100, 50, 199, 99, true);
  PutPixel(0, 0, 1);
  PutPixel(99, 49, 2);
  PutPixel(-1, -1, 3);  // the program's "no mark" position draws nothing
  PutPixel(100, 0, 3);
  PutPixel(0, 50, 3);
  EXPECT_EQ(LitPixels(), (Points{{100, 50}, {199, 99}}));
  EXPECT_EQ(HeadlessPixel(100, 50), 1);
  EXPECT_EQ(HeadlessPixel(199, 99), 2);
  // With clipping off the viewport only moves the origin.
  SetViewPort(100, 50, 199, 99, false);
  PutPixel(-1, -1, 4);
  EXPECT_EQ(HeadlessPixel(99, 49), 4);
}

TEST(PutPixelTest, ManyInOneCallDrawAsOneCallEach) {
  // In order (the later of two at one place stays), clipped to the viewport,
  // colours past the mode's count wrapped as PutPixel wraps them.
  const std::vector<PixelDot> dots = {{0, 0, 1},   {5, 5, 17},  {5, 5, 2},       {-1, -1, 3},
                                      {99, 49, 7}, {100, 0, 3}, {INT_MAX, 0, 3}, {3, 4, 0xFFFF}};
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "CGA" : "VGA");
    EnterGraphics(cga);
    SetViewPort(100, 50, 199, 99, true);
    for (const PixelDot& dot : dots) PutPixel(dot.x, dot.y, dot.colour);
    const FrameBuffer one = CurrentFrameBuffer();
    const std::vector<uint8_t> eachAlone(one.pixels, one.pixels + size_t(one.width) * size_t(one.height));
    EnterGraphics(cga);
    SetViewPort(100, 50, 199, 99, true);
    PutPixels(dots.data(), dots.size());
    const FrameBuffer all = CurrentFrameBuffer();
    EXPECT_EQ(std::vector<uint8_t>(all.pixels, all.pixels + eachAlone.size()), eachAlone);
    EXPECT_EQ(HeadlessPixel(105, 55), 2);
  }
}

TEST(DrawingTest, NothingLandsOutsideTheFramebufferWhateverTheCoordinates) {
  // Under the address sanitizer a stray write fails this test outright.
  const int extremes[] = {INT_MIN, INT_MIN + 1, -70000, -1, 0, 639, 640, 70000, INT_MAX - 1, INT_MAX};
  for (bool clip : {true, false}) {
    EnterGraphics();
    SetViewPort(600, 400, 639, 479, clip);
    for (int a : extremes) {
      for (int b : extremes) {
        PutPixel(a, b, 15);
        Line(a, b, b, a);
        Line(a, a, b, b);
        Bar(a, b, b, a);
        Circle(a, b, 65535);
        Circle(a, b, 7);
        OutTextXY(a, b, "Jupiter");
      }
    }
    for (const auto& p : LitPixels()) {
      ASSERT_GE(p.first, 0);
      ASSERT_GE(p.second, 0);
      if (clip) {
        ASSERT_GE(p.first, 600);
        ASSERT_GE(p.second, 400);
      }
    }
  }
}

// Random calls with coordinates from everywhere: each one changes at most the
// pixels inside the viewport when clipping is on (and only pixels of the
// framebuffer, which the address sanitizer checks), in the mode's colours.
TEST(DrawingTest, RandomCallsStayInsideTheViewportAndTheModesColours) {
  std::mt19937 random(20240611);
  const int extremes[] = {INT_MIN, -70000, -641, -1, 0, 1, 199, 200, 319, 479, 639, 640, 70000, INT_MAX};
  auto coordinate = [&]() {
    if (random() % 3 == 0) return extremes[random() % std::size(extremes)];
    return int(random() % 800) - 80;
  };
  for (bool cga : {false, true}) {
    EnterGraphics(cga);
    const FrameBuffer fb = CurrentFrameBuffer();
    const size_t size = size_t(fb.width) * size_t(fb.height);
    int left = 0, top = 0, right = GetMaxX(), bottom = GetMaxY();
    bool clip = true;
    std::vector<uint8_t> before(fb.pixels, fb.pixels + size);
    for (int call = 0; call < 1500; ++call) {
      const int a = coordinate(), b = coordinate(), c = coordinate(), d = coordinate();
      const int kind = int(random() % 9);
      switch (kind) {
        case 0: {
          const bool newClip = random() % 4 != 0;
          SetViewPort(a, b, c, d, newClip);
          if (a >= 0 && b >= 0 && a <= c && b <= d && c <= GetMaxX() && d <= GetMaxY()) {
            left = a, top = b, right = c, bottom = d, clip = newClip;
          }
          break;
        }
        case 1: PutPixel(a, b, uint16_t(random())); break;
        case 2: Line(a, b, c, d); break;
        case 3:
          SetFillStyle(uint16_t(random() % 2), uint16_t(random()));
          Bar(a, b, c, d);
          break;
        case 4: Circle(a, b, uint16_t(random() % 2 ? random() % 300 : random())); break;
        case 5: OutTextXY(a, b, std::string(random() % 12, char(random()))); break;
        case 6: ClearViewPort(); break;
        case 7: SetColor(uint16_t(random())); break;
        default: Circle(a, b, uint16_t(random() % 8)); break;
      }
      ASSERT_EQ(CurrentFrameBuffer().pixels, fb.pixels);  // never reallocated, never resized
      for (int y = 0; y < fb.height; ++y) {
        const size_t row = size_t(y) * size_t(fb.width);
        if (std::memcmp(fb.pixels + row, before.data() + row, size_t(fb.width)) == 0) continue;
        for (int x = 0; x < fb.width; ++x) {
          if (fb.pixels[row + x] == before[row + x]) continue;
          ASSERT_LT(fb.pixels[row + x], fb.colours) << "call " << call << " kind " << kind;
          ASSERT_TRUE(!clip || (x >= left && x <= right && y >= top && y <= bottom))
              << "call " << call << " kind " << kind << " changed (" << x << ", " << y << ")";
          before[row + x] = fb.pixels[row + x];
        }
      }
    }
  }
}

TEST(DrawingTest, CallsWithoutGraphicsDrawNothingAnywhere) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "after CloseGraph" : "before InitGraph");
    HeadlessStart();
    if (closed) {
      EnterGraphics();
      CloseGraph();
    }
    const std::string page(reinterpret_cast<const char*>(TextPage()), TextPageBytes);
    for (bool clip : {true, false}) {
      SetViewPort(0, 0, 639, 479, clip);
      PutPixel(0, 0, 15);
      Line(-5, -5, 700, 500);
      Bar(0, 0, 639, 479);
      Circle(10, 10, 5);
      OutTextXY(0, 0, "Sun");
      ClearViewPort();
      ClearDevice();
    }
    EXPECT_EQ(HeadlessPixel(0, 0), -1);
    EXPECT_TRUE(CurrentFrameBuffer().pixels == nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ShownTextPage()), TextPageBytes), page);
  }
}

TEST(LineTest, DrawsTheNearestPixelsBetweenItsEnds) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  const Case cases[] = {
      {2, 3, 2, 3, {{2, 3}}},
      {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {4, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {5, 0, 5, 2, {{5, 0}, {5, 1}, {5, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    EnterGraphics();
    SetColor(14);
    Line(c.x1 + 10, c.y1 + 10, c.x2 + 10, c.y2 + 10);
    Points shifted;
    for (const auto& p : c.expected) shifted.insert({p.first + 10, p.second + 10});
    EXPECT_EQ(LitPixels(), shifted) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    EXPECT_EQ(HeadlessPixel(c.x1 + 10, c.y1 + 10), 14);
  }
}

TEST(LineTest, AHugeLineIsClippedToTheViewportWithoutWalkingItsLength) {
  EnterGraphics();
  SetViewPort(0, 0, 99, 99, true);
  SetColor(2);
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // exactly the diagonal
  Points diagonal;
  for (int i = 0; i < 100; ++i) diagonal.insert({i, i});
  EXPECT_EQ(LitPixels(), diagonal);
}

TEST(BarTest, FillsWithTheFillColourWithoutOutlineAndClipped) {
  EnterGraphics();
  SetColor(4);
  SetFillStyle(SolidFill, 9);
  SetViewPort(10, 10, 29, 29, true);
  Bar(15, 15, -5, 12);  // corners in any order; the left part is cut
  Points expected;
  for (int y = 22; y <= 25; ++y)
    for (int x = 10; x <= 25; ++x) expected.insert({x, y});
  EXPECT_EQ(LitPixels(), expected);
  EXPECT_EQ(HeadlessPixel(10, 22), 9);
  EXPECT_EQ(HeadlessPixel(25, 25), 9);
}

TEST(ClearTest, ClearViewPortClearsOnlyTheViewportAndClearDeviceEverything) {
  EnterGraphics();
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 639, 479);
  SetViewPort(100, 100, 109, 104, true);
  ClearViewPort();
  EXPECT_EQ(HeadlessPixel(100, 100), 0);
  EXPECT_EQ(HeadlessPixel(109, 104), 0);
  EXPECT_EQ(HeadlessPixel(110, 104), 5);
  EXPECT_EQ(HeadlessPixel(99, 100), 5);
  EXPECT_EQ(HeadlessPixel(105, 105), 5);
  EXPECT_EQ(LitPixels().size(), 640u * 480u - 50u);
  ClearDevice();
  EXPECT_TRUE(LitPixels().empty());
}

// Every pixel of the outline lies near the ellipse with radii rx and ry, and
// the four extreme points are drawn.
void ExpectEllipse(const Points& lit, int cx, int cy, int rx, int ry) {
  ASSERT_FALSE(lit.empty());
  for (const auto& p : lit) {
    const double dx = (p.first - cx) / double(rx), dy = (p.second - cy) / double(ry);
    const double off = std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
    EXPECT_LT(off, 1.0) << "pixel " << p.first << "," << p.second;
  }
  for (const auto& p : Points{{cx + rx, cy}, {cx - rx, cy}, {cx, cy + ry}, {cx, cy - ry}})
    EXPECT_TRUE(lit.count(p)) << "extreme " << p.first << "," << p.second;
}

TEST(CircleTest, IsRoundOnVgaAndSquashedByTheAspectOnCga) {
  struct Case {
    bool cga;
    uint16_t radius;
    int verticalRadius;
  };
  const Case cases[] = {{false, 10, 10}, {false, 70, 70}, {true, 12, 10}, {true, 60, 50}, {true, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.cga ? "CGA r " : "VGA r ") << c.radius);
    EnterGraphics(c.cga);
    SetColor(2);
    SetViewPort(10, 20, GetMaxX(), GetMaxY(), true);
    Circle(140, 80, c.radius);
    const Points lit = LitPixels();
    ExpectEllipse(lit, 150, 100, c.radius, c.verticalRadius);
    EXPECT_FALSE(lit.count({150, 100 + c.verticalRadius + 1}));
    EXPECT_FALSE(lit.count({150, 100}));
    EXPECT_EQ(HeadlessPixel(150 + c.radius, 100), 2);
  }
}

TEST(CircleTest, RadiusZeroPlotsTheCentre) {
  EnterGraphics();
  SetColor(7);
  Circle(30, 40, 0);
  EXPECT_EQ(LitPixels(), (Points{{30, 40}}));
}

TEST(CircleTest, AHugeCircleShowsOnlyItsClippedArc) {
  EnterGraphics();
  SetViewPort(0, 0, 199, 199, true);
  SetColor(1);
  // The outline's left edge crosses the viewport at x = 65535 - 65400 = 135.
  Circle(65535, 100, 65535);
  const Points lit = LitPixels();
  ASSERT_FALSE(lit.empty());
  for (const auto& p : lit) {
    ASSERT_LE(p.first, 199);
    ASSERT_LE(p.second, 199);
  }
  EXPECT_TRUE(lit.count({0, 100}));
  EXPECT_TRUE(lit.count({0, 99}));
  // Centred far off, its outline misses the screen entirely.
  ClearDevice();
  Circle(-70000, -70000, 100);
  EXPECT_TRUE(LitPixels().empty());
}

TEST(OutTextXYTest, DrawsTheEightByEightGlyphsInTheCurrentColourOverWhatIsThere) {
  EnterGraphics();
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 639, 479);
  SetColor(14);
  OutTextXY(16, 24, "Hi");
  for (int i = 0; i < 2; ++i) {
    const uint8_t* glyph = Font8x8[uint8_t("Hi"[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const int want = (glyph[r] & (0x80 >> c)) ? 14 : 1;  // the background shows through
        ASSERT_EQ(HeadlessPixel(16 + i * 8 + c, 24 + r), want)
            << "glyph " << i << " row " << r << " col " << c;
      }
  }
}

TEST(OutTextXYTest, TextAtTheViewportEdgeShowsOnlyTheInsidePart) {
  EnterGraphics();
  SetViewPort(0, 0, 99, 99, true);
  SetColor(15);
  OutTextXY(96, 94, "WW");  // four columns and six rows of the first glyph inside
  const uint8_t* glyph = Font8x8[uint8_t('W')];
  Points expected;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c)
      if (glyph[r] & (0x80 >> c)) expected.insert({96 + c, 94 + r});
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(LitPixels(), expected);
}

TEST(FontTest, EveryCodeHasAGlyphExceptTheBlanks) {
  for (int code = 0; code < 256; ++code) {
    bool inked16 = false, inked8 = false;
    for (int r = 0; r < 16; ++r) inked16 |= Font8x16[code][r] != 0;
    for (int r = 0; r < 8; ++r) inked8 |= Font8x8[code][r] != 0;
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(inked16, !blank) << "code " << code;
    EXPECT_EQ(inked8, !blank) << "code " << code;
  }
}

}  // namespace
