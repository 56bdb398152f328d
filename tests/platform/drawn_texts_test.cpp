#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

class DrawnTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessStart();
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
  }
};

std::string Listed() {
  std::string out;
  for (const DrawnText& t : DrawnTexts())
    out +=
        t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y) + "/" + std::to_string(t.colour) + " ";
  return out;
}

TEST_F(DrawnTextsTest, TextsAreListedAtAbsolutePositionsAndWipedByBlackRedraws) {
  SetViewPort(100, 50, 399, 249, true);
  SetColor(14);
  OutTextXY(5, 10, "Sun");
  SetColor(3);
  OutTextXY(40, 60, "Earth");
  EXPECT_EQ(Listed(), "Sun@105,60/14 Earth@140,110/3 ");
  const DrawnText& sun = DrawnTexts().front();
  EXPECT_EQ(sun.clipLeft, 100);
  EXPECT_EQ(sun.clipBottom, 249);
  // Black over a different text at the place leaves the listed one alone.
  SetColor(0);
  OutTextXY(5, 10, "Moon");
  EXPECT_EQ(Listed(), "Sun@105,60/14 Earth@140,110/3 ");
  OutTextXY(5, 10, "Sun");
  EXPECT_EQ(Listed(), "Earth@140,110/3 ");
}

TEST_F(DrawnTextsTest, ANewTextAtThePlaceReplacesTheOld) {
  SetColor(2);
  OutTextXY(0, 0, "dt 1.0");
  SetColor(4);
  OutTextXY(0, 0, "dt 2.0");
  EXPECT_EQ(Listed(), "dt 2.0@0,0/4 ");
}

TEST_F(DrawnTextsTest, ClearsAndBarsRetireWhatTheyCover) {
  struct Case {
    const char* what;
    void (*act)();
    const char* left;
  };
  // clang-format off
  const Case cases[] = {
      {"ClearDevice", [] { ClearDevice(); }, ""},
      {"SetGraphMode", [] { SetGraphMode(VgaHiMode); }, ""},
      {"ClearViewPort of the left half", [] { SetViewPort(0, 0, 319, 479, true); ClearViewPort(); },
       "Right@400,100/15 "},
      {"Bar touching one glyph row", [] { Bar(420, 107, 430, 120); }, "Left@10,100/15 "},
      {"Bar just beside", [] { Bar(440, 100, 500, 110); }, "Left@10,100/15 Right@400,100/15 "},
      {"Bar clipped away by the viewport",
       [] { SetViewPort(0, 0, 100, 50, true); Bar(0, 0, 600, 400); }, "Left@10,100/15 Right@400,100/15 "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUp();
    SetColor(15);
    OutTextXY(10, 100, "Left");
    OutTextXY(400, 100, "Right");  // covers 400..439, 100..107
    c.act();
    EXPECT_EQ(Listed(), c.left) << c.what;
  }
}

TEST_F(DrawnTextsTest, TextsWhollyClippedAwayAreNotListed) {
  SetViewPort(0, 0, 99, 99, true);
  SetColor(5);
  OutTextXY(100, 0, "outside");
  OutTextXY(-8 * 4, 0, "edge");
  OutTextXY(-8 * 4 + 1, 20, "edge");
  EXPECT_EQ(Listed(), "edge@-31,20/5 ");
}

TEST_F(DrawnTextsTest, TheListIsBoundedAndDropsTheOldestFirst) {
  SetColor(1);
  // Labels "x0" ... "x999", each built with append (GCC 12 warns wrongly about
  // a literal + std::string here).
  auto label = [](size_t i) { return std::string("x").append(std::to_string(i)); };
  for (int i = 0; i < 1000; ++i) OutTextXY(i % 600, i / 600 * 10, label(size_t(i)));
  ASSERT_LE(DrawnTexts().size(), 256u);
  EXPECT_EQ(DrawnTexts().back().text, "x999");
  EXPECT_EQ(DrawnTexts().front().text, label(1000 - DrawnTexts().size()));
}

}  // namespace

// Only a backend that shows the words wants the list (the terminal does, the
// window does not): for any other the texts are drawn as pixels and no more,
// and what an earlier backend had listed is gone.
class PixelsOnlyBackend : public Backend {
 public:
  void Present() override {}
  void WaitForInput(int) override {}
};

int LitPixels(int left, int top, int right, int bottom) {
  int lit = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) lit += HeadlessPixel(x, y) > 0;
  return lit;
}

TEST(DrawnTextsWantedTest, TextsAreListedOnlyForABackendThatAsksForThem) {
  HeadlessStart({.drawnTexts = false});
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  SetColor(14);
  OutTextXY(0, 0, "Sun");
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_GT(LitPixels(0, 0, 23, 7), 0) << "the text is drawn all the same";

  HeadlessStart();
  InitGraph(driver, mode, "");
  SetColor(14);
  OutTextXY(0, 0, "Sun");
  ASSERT_EQ(Listed(), "Sun@0,0/14 ");
  PixelsOnlyBackend pixelsOnly;
  SetBackend(&pixelsOnly);
  Bar(300, 300, 310, 310);  // nowhere near the text
  EXPECT_TRUE(DrawnTexts().empty());
  SetBackend(nullptr);
}
