#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/mouse.h"
#include "support/scratch_folder.h"
#include "support/screen.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in an empty folder of its own: with no SOLAR.CVN the
// catalogue starts empty and the title screen appears with nothing reported.
class MainMenu : public InScratchFolder {};

void Start(const HeadlessOptions& options = {}) {
  HeadlessStart(options);
  InitTextWindows();
}

// Runs the main menu until it waits for a key the script does not have.
void RunUntilIdle() { EXPECT_THROW(RunMainMenu(), NoKeyQueued); }

void ExpectHighlightOn(int choice) {
  for (int item = 1; item <= 8; ++item) {
    const int length = int(TrimmedRow(10 + item).size()) - 34;
    EXPECT_TRUE(AttributesAre(10 + item, 35, 34 + length, item == choice ? 0x20 : 0x02)) << "item " << item;
  }
}

TEST_F(MainMenu, TitleScreen) {
  Start();
  RunUntilIdle();
  const std::vector<std::string> screen = {
      "",
      "",
      "",
      "                                    Corvalen",
      "                 An interactive gravitational N-body simulator",
      "         Up to 12 bodies under Newtonian gravity, in four display modes",
      "             Built by the Corvalen developers for today's machines",
      "",
      "                        Current dt:  8.64000000000000E+0004 s",
      "",
      "                                  Simulate",
      "                                  Enter dt",
      "                                  Add/Edit Body",
      "                                  Delete Body",
      "                                  Display Data",
      "                                  Load Bodies",
      "                                  Save Bodies",
      "                                  Quit",
      "",
      "                   Select option with arrow keys or mouse and",
      "                     then hit enter or press mouse button.",
      "",
      "                        Press \"*\" for help in simulator",
      "",
      "",
  };
  EXPECT_TRUE(RowsAre(1, screen));
  EXPECT_TRUE(AttributesAre(4, 37, 44, 0x0C));
  for (int row = 5; row <= 7; ++row) {
    const std::string text = TrimmedRow(row);
    const int first = int(text.find_first_not_of(' ')) + 1;
    EXPECT_TRUE(AttributesAre(row, first, int(text.size()), 0x0E));
  }
  EXPECT_TRUE(AttributesAre(9, 25, 36, 0x02));
  EXPECT_TRUE(AttributesAre(9, 37, 61, 0x0A));
  EXPECT_TRUE(AttributesAre(20, 20, 61, 0x0A));
  EXPECT_TRUE(AttributesAre(21, 22, 58, 0x0A));
  EXPECT_TRUE(AttributesAre(23, 25, 55, 0x02));
  ExpectHighlightOn(1);
  for (int row : {1, 2, 3, 8, 10, 19, 22, 24, 25}) EXPECT_TRUE(AttributesAre(row, 1, 80, 0x07)) << row;
  EXPECT_FALSE(HeadlessCursorShown());
  EXPECT_FALSE(InGraphicsMode()) << "graphics is left before the title screen";
}

TEST_F(MainMenu, HighlightMovesWithoutWrapping) {
  struct Case {
    const char* what;
    std::vector<uint8_t> scans;
    int choice;
  };
  // clang-format off
  const Case cases[] = {
      {"Up on the first item", {ScanUp}, 1},
      {"two down", {ScanDown, ScanDown}, 3},
      {"past the last item", {ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
                              ScanDown, ScanDown},
       8},
      {"down and back up", {ScanDown, ScanDown, ScanUp}, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    for (uint8_t scan : c.scans) HeadlessExtendedKey(scan);
    RunUntilIdle();
    ExpectHighlightOn(c.choice);
  }
}

TEST_F(MainMenu, EscRunsNoCommandAndKeepsTheHighlight) {
  Start();
  HeadlessExtendedKey(ScanDown);
  HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEsc);
  RunUntilIdle();
  ExpectHighlightOn(3);
  EXPECT_EQ(SnapshotTop, nullptr) << "no dialog is open";
}

TEST_F(MainMenu, QuitWritesTheClosingLines) {
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "CGA" : "VGA");
    Start({.cga = cga});
    for (int i = 0; i < 7; ++i) HeadlessExtendedKey(ScanDown);
    HeadlessKey(KeyEnter);
    RunMainMenu();
    EXPECT_TRUE(RowsAre(1, {"Program terminated.", "End of line.", ""}));
    EXPECT_TRUE(AttributesAre(1, 1, 80, 0x07));
    EXPECT_TRUE(HeadlessCursorShown());
    EXPECT_EQ(HeadlessCursorRow(), 3);
    EXPECT_EQ(HeadlessCursorColumn(), 1);
    EXPECT_FALSE(InGraphicsMode());
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
}

TEST_F(MainMenu, TheMousePointsAtItemsAndAClickOnQuitQuits) {
  Start();
  PointAtCell(36, 13);
  RunUntilIdle();
  ExpectHighlightOn(3);

  Start();
  PointAtCell(36, 13);
  ClickCell(35, 3);  // the title above the items: nothing
  ClickCell(35, 18);
  RunMainMenu();
  EXPECT_TRUE(RowsAre(1, {"Program terminated.", "End of line.", ""}));
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
}

TEST_F(MainMenu, SimulateWithAnEmptyCatalogueReturnsAtOnce) {
  Start();
  HeadlessKey(KeyEnter);
  RunUntilIdle();
  ExpectHighlightOn(1);
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_EQ(TrimmedRow(11), "                                  Simulate");
}

// Sun and Earth, each a colour that stays clear of the trail colour on both
// adapters (15 and 9 become 3 and 1 on CGA).
constexpr char SunAndEarth[] =
    "Sun\r\n1 ; enabled\r\n15 ; color\r\n1.989E30 ; mass\r\n6.96E8 ; radius\r\n"
    "0 ; x position\r\n0 ; y position\r\n0 ; z position\r\n"
    "0 ; x velocity\r\n0 ; y velocity\r\n0 ; z velocity\r\n"
    "Earth\r\n1 ; enabled\r\n9 ; color\r\n5.9736E24 ; mass\r\n6.378E6 ; radius\r\n"
    "1.496E11 ; x position\r\n0 ; y position\r\n0 ; z position\r\n"
    "0 ; x velocity\r\n29780 ; y velocity\r\n0 ; z velocity\r\n";

// What start-up learned from the adapter shows in the simulation: the mode
// (screen size), the plot area (the panel's edge line stands just right of
// it) and the three simulation colours.
TEST_F(MainMenu, SimulationRunsInTheAdaptersModeWithItsColours) {
  struct Case {
    const char* what;
    bool cga;
    int maxX, maxY;
    int plotWidth;  // 479 (square pixels, the height limits) or 238 (CGA's tall pixels)
    int trail, panelText, panelBack;
  };
  const Case cases[] = {
      {"VGA", false, 639, 479, 479, 8, 8, 7},
      {"CGA mode 0", true, 319, 199, 238, 2, 3, 2},
  };
  std::ofstream("SOLAR.CVN", std::ios::binary) << SunAndEarth;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start({.cga = c.cga, .idlePollLimit = 40});
    HeadlessKey(KeyEnter);     // "Simulate"
    HeadlessKey(KeyEnter, 3);  // a few days in, on to the Trail mode
    RunUntilIdle();
    ASSERT_TRUE(InGraphicsMode());
    const FrameBuffer fb = CurrentFrameBuffer();
    EXPECT_EQ(fb.width, c.maxX + 1);
    EXPECT_EQ(fb.height, c.maxY + 1);
    EXPECT_EQ(HeadlessPixel(c.plotWidth, c.maxY), 0) << "the plot area's last column";
    EXPECT_EQ(HeadlessPixel(c.plotWidth + 1, c.maxY), c.panelText) << "the panel's edge line";
    EXPECT_EQ(HeadlessPixel(c.maxX, c.maxY), c.panelBack) << "the panel";
    int trailPixels = 0;
    for (int y = 0; y <= c.maxY; ++y)
      for (int x = 0; x <= c.plotWidth; ++x) trailPixels += HeadlessPixel(x, y) == c.trail;
    EXPECT_GT(trailPixels, 0) << "the Earth's trail";
  }
}

}  // namespace
