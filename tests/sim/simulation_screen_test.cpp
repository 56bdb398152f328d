#include "sim/simulation_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "sim/sim_screen_fixture.h"
#include "sim/view_width.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace {

// Six bodies in step units around body 0 at the origin, one km a pixel (half
// widths 50 and 40 km over the 100 by 80 plot), every body marked as drawn.
class SimulationKeys : public ::testing::Test {
 protected:
  // clang-format off
  std::vector<Body> bodies = {
      NamedBody("Sun", 0, 0),     NamedBody("Mercury", 1, 0.5), NamedBody("Venus", 30, -200),
      NamedBody("Earth", 0, 0),   NamedBody("Mars", 5, 5),      NamedBody("Jupiter", 700, 20),
  };
  // clang-format on
  SimulationView view;

  void SetUp() override {
    StartGraphics();
    view = SimulationView{};
    for (Body& b : bodies) b.screenX = 7, b.screenY = 7, b.screenRadius = 2;
    bodies[4].vx = 0.5, bodies[4].vy = -0.25;
    view.width = PlotWidth, view.height = PlotHeight;
    view.centreColumn = PlotWidth / 2, view.centreRow = PlotHeight / 2;
    view.viewHalfWidthX = 50, view.viewHalfWidthY = 40;
    view.kmPerPixelX = 1, view.kmPerPixelY = 1;
    view.trailColour = 8, view.panelTextColour = 8, view.panelBackColour = 7;
    view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
    view.lastIndex = int8_t(bodies.size() - 1);
    view.centreIndex = 0;
    view.rescaleTarget = view.lastIndex;
    view.dt = 86400;
    view.bodies = bodies.data();
    DrawStatusPanel(view);
    // Markers that show whether the plot area was cleared and the panel redrawn.
    PutPixel(10, 10, 5);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    PutPixel(PlotWidth + 20, 200, 5);
    SetViewPort(0, 0, PlotWidth, PlotHeight, true);
  }

  bool PlotCleared() { return HeadlessPixel(10, 10) == 0; }
  bool PanelRedrawn() { return HeadlessPixel(PlotWidth + 20, 200) == 7; }
  bool MarksReset() {
    for (const Body& b : bodies)
      if (b.screenX != -1 || b.screenY != -1 || b.screenRadius != 0) return false;
    return true;
  }
};

struct KeyRow {
  const char* what;
  std::string keys;  // ordinary codes; empty when `scanCode` is used
  uint8_t scanCode;  // an extended key
  double halfWidthX, halfWidthY, kmPerPixelX, kmPerPixelY;
  int centreIndex, rescaleTarget;
  DisplayMode mode;
  bool cleared, reset, redrawn, quit;
};

const double E = std::exp(1.0);

TEST_F(SimulationKeys, EachKeyChangesWhatItShould) {
  using enum DisplayMode;
  // Start: half-widths 50, 40; one km a pixel; centre 0; target 5; Dot.
  // clang-format off
  const KeyRow rows[] = {
      {"Esc", std::string(1, char(KeyEsc)), 0, 50, 40, 1, 1, 0, 5, Dot, false, false, false, true},
      {"Enter", std::string(1, char(KeyEnter)), 0, 50, 40, 1, 1, 0, 5, Trail, true, false, true, false},
      {"minus", "-", 0, 50, 40, 1, 1, 0, 5, Dot, true, false, false, false},
      // Mercury is 1 km off in x: e^trunc(1 + ln 1) = e.
      {"b rescales to Mercury", "b", 0, E, E, 2 * E / 100, 2 * E / 80, 0, 1, Dot, true, true, true, false},
      {"a is the centre itself", "a", 0, 50, 40, 1, 1, 0, 0, Dot, true, true, true, false},
      {"d is on the centre's x and y", "d", 0, 50, 40, 1, 1, 0, 3, Dot, true, true, true, false},
      {"g is past the last body", "g", 0, 50, 40, 1, 1, 0, 5, Dot, false, false, false, false},
      // Centre Venus, target still Jupiter: h = 670 km, e^7.
      {"C centres Venus and rescales to Jupiter", "C", 0, std::exp(7.0), std::exp(7.0),
       2 * std::exp(7.0) / 100, 2 * std::exp(7.0) / 80, 2, 5, Dot, true, true, true, false},
      // The centre stays Sun, and the key still rescales to the target.
      {"A re-centres on the centre and rescales to Jupiter", "A", 0, std::exp(7.0), std::exp(7.0),
       2 * std::exp(7.0) / 100, 2 * std::exp(7.0) / 80, 0, 5, Dot, true, true, true, false},
      {"F centres the target itself", "F", 0, 50, 40, 1, 1, 5, 5, Dot, true, true, true, false},
      {"G is past the last body", "G", 0, 50, 40, 1, 1, 0, 5, Dot, false, false, false, false},
      {"Home", "", ScanHome, 50 * (1 / 1.2), 40 * (1 / 1.2), 1 / 1.2, 1 / 1.2, 0, 5, Dot, true, true, true, false},
      {"End", "", ScanEnd, 50 * 1.2, 40 * 1.2, 1.2, 1.2, 0, 5, Dot, true, true, true, false},
      {"PgUp", "", ScanPgUp, 25, 20, 0.5, 0.5, 0, 5, Dot, true, true, true, false},
      {"PgDn", "", ScanPgDn, 100, 80, 2, 2, 0, 5, Dot, true, true, true, false},
      {"F1 does nothing", "", ScanF1, 50, 40, 1, 1, 0, 5, Dot, false, false, false, false},
      {"an ordinary key does nothing", "x", 0, 50, 40, 1, 1, 0, 5, Dot, false, false, false, false},
  };
  // clang-format on
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    if (row.keys.empty()) HeadlessExtendedKey(row.scanCode);
    else HeadlessType(row.keys);
    HandleSimulationKey(view);
    EXPECT_EQ(view.viewHalfWidthX, row.halfWidthX);
    EXPECT_EQ(view.viewHalfWidthY, row.halfWidthY);
    EXPECT_EQ(view.kmPerPixelX, row.kmPerPixelX);
    EXPECT_EQ(view.kmPerPixelY, row.kmPerPixelY);
    EXPECT_EQ(view.centreIndex, row.centreIndex);
    EXPECT_EQ(view.rescaleTarget, row.rescaleTarget);
    EXPECT_EQ(view.mode, row.mode);
    EXPECT_EQ(PlotCleared(), row.cleared);
    EXPECT_EQ(MarksReset(), row.reset);
    EXPECT_EQ(PanelRedrawn(), row.redrawn);
    EXPECT_EQ(view.quit, row.quit);
    EXPECT_EQ(bodies[4].vx, 0.5);
    EXPECT_EQ(bodies[4].vy, -0.25);
  }
}

TEST_F(SimulationKeys, EnterCyclesTheModesAndThePanelNamesThem) {
  const char* const names[] = {"Trail", "Circle", "Name", "Dot", "Trail"};
  for (const char* name : names) {
    HeadlessKey(KeyEnter);
    HandleSimulationKey(view);
    const std::vector<std::string> panel = PanelTexts();
    ASSERT_EQ(panel.size(), 8u);
    EXPECT_EQ(panel[7], name);
    EXPECT_EQ(DisplayModeName(view.mode), std::string(name));
  }
}

TEST_F(SimulationKeys, ZoomKeysUndoEachOther) {
  struct Row {
    const char* what;
    uint8_t first, second;
    bool exact;  // else up to the last bits
  };
  const Row rows[] = {
      {"End then Home", ScanEnd, ScanHome, false},
      {"Home then End", ScanHome, ScanEnd, false},
      {"PgUp then PgDn", ScanPgUp, ScanPgDn, true},
      {"PgDn then PgUp", ScanPgDn, ScanPgUp, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    HeadlessExtendedKey(row.first);
    HandleSimulationKey(view);
    HeadlessExtendedKey(row.second);
    HandleSimulationKey(view);
    if (row.exact) {
      EXPECT_EQ(view.viewHalfWidthX, 50);
      EXPECT_EQ(view.kmPerPixelY, 1);
    } else {
      EXPECT_DOUBLE_EQ(view.viewHalfWidthX, 50);
      EXPECT_DOUBLE_EQ(view.viewHalfWidthY, 40);
      EXPECT_DOUBLE_EQ(view.kmPerPixelX, 1);
      EXPECT_DOUBLE_EQ(view.kmPerPixelY, 1);
    }
  }
}

TEST_F(SimulationKeys, AZoomBeyondTheDoubleRangeIsNotMade) {
  for (auto [halfWidth, scan] : {std::pair{1e308, ScanPgDn}, {1.7e308, ScanEnd}, {4e-324, ScanPgUp}}) {
    SCOPED_TRACE(halfWidth);
    SetUp();
    view.viewHalfWidthX = view.viewHalfWidthY = halfWidth;
    HeadlessExtendedKey(scan);
    HandleSimulationKey(view);
    EXPECT_EQ(view.viewHalfWidthX, halfWidth);
    EXPECT_EQ(view.kmPerPixelX, 1);
    EXPECT_FALSE(PlotCleared());
  }
}

TEST_F(SimulationKeys, ArrowsNudgeTheFifthBodyByTheHorizontalScale) {
  struct Row {
    uint8_t scan;
    double vx, vy;
  };
  // km a pixel 2, dt 86400 s: 2 * 86400 / 400000 = 0.432 km per step.
  const Row rows[] = {
      {ScanUp, 0.5, -0.25 + 0.432},
      {ScanDown, 0.5, -0.25 - 0.432},
      {ScanRight, 0.5 + 0.432, -0.25},
      {ScanLeft, 0.5 - 0.432, -0.25},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.scan));
    SetUp();
    view.kmPerPixelX = 2;
    HeadlessExtendedKey(row.scan);
    HandleSimulationKey(view);
    EXPECT_EQ(bodies[4].vx, row.vx);
    EXPECT_EQ(bodies[4].vy, row.vy);
    EXPECT_FALSE(PlotCleared());
    EXPECT_FALSE(PanelRedrawn());
    EXPECT_EQ(view.viewHalfWidthX, 50);
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(bodies[i].vx, 0) << "body " << i;
  }
}

TEST_F(SimulationKeys, ArrowsNeedAFifthBodyInTheRun) {
  // The run holds only `count` bodies: nothing may be written past them, and
  // the fifth, once there, is the one nudged (1 km a pixel: 0.216 km a step).
  for (int count : {3, 4, 5}) {
    SCOPED_TRACE(std::to_string(count) + " bodies");
    SetUp();
    std::vector<Body> run(bodies.begin(), bodies.begin() + count);
    view.bodies = run.data();
    view.lastIndex = int8_t(count - 1);
    view.rescaleTarget = view.lastIndex;
    for (uint8_t scan : {ScanUp, ScanUp, ScanLeft}) {
      HeadlessExtendedKey(scan);
      HandleSimulationKey(view);
    }
    for (int i = 0; i < count; ++i) {
      const bool nudged = i == 4;
      EXPECT_EQ(run[size_t(i)].vx, nudged ? 0.5 - 0.216 : bodies[size_t(i)].vx) << "body " << i;
      EXPECT_EQ(run[size_t(i)].vy, nudged ? -0.25 + 0.216 + 0.216 : bodies[size_t(i)].vy) << "body " << i;
    }
  }
}

TEST_F(SimulationKeys, OneBodyTakesOnlyAAndLowerA) {
  view.lastIndex = 0;
  view.rescaleTarget = 0;
  for (char key : std::string("bBzZ")) {
    HeadlessKey(uint8_t(key));
    HandleSimulationKey(view);
    EXPECT_EQ(view.centreIndex, 0) << key;
    EXPECT_EQ(view.rescaleTarget, 0) << key;
    EXPECT_FALSE(PlotCleared()) << key;
  }
  for (char key : std::string("aA")) {
    SetUp();
    view.lastIndex = 0;
    view.rescaleTarget = 0;
    HeadlessKey(uint8_t(key));
    HandleSimulationKey(view);
    EXPECT_TRUE(PlotCleared()) << key;
    EXPECT_TRUE(PanelRedrawn()) << key;
    EXPECT_EQ(view.viewHalfWidthX, 50) << key;
  }
}

// The marks stand 15 pixels apart on row 20 (body i at x = 10 + 15 i), each of
// radius 2, so a click reaches 5 pixels from a mark's centre; Mercury's (body
// 1) is a circle of radius 10 and reaches 13.
TEST_F(SimulationKeys, TheMouseActsAsTheKeysItStandsFor) {
  struct Row {
    const char* what;
    MouseEvent event;
    double halfWidthX;
    int centreIndex, rescaleTarget;
    bool cleared;
  };
  auto at = [](MouseAction action, int x, int y, MouseButton button = MouseButton::Left, int span = 0) {
    MouseEvent e = AtCell(action, 1, 1, button);
    e.x = x, e.y = y;
    e.spanX = e.spanY = span;
    return e;
  };
  const double venusWidth = std::exp(6.0);    // Venus 200 km off the Sun in y: e^trunc(1 + ln 200)
  const double jupiterWidth = std::exp(7.0);  // a new centre still rescales to Jupiter
  // clang-format off
  const Row rows[] = {
      {"a click on a mark centres that body", at(MouseAction::Press, 25, 20), jupiterWidth, 1, 5, true},
      {"a click at the edge of the reach", at(MouseAction::Press, 55, 15), jupiterWidth, 3, 5, true},
      {"a terminal's cell reaches as far as it covers: the nearest mark",
       at(MouseAction::Press, 63, 20, MouseButton::Left, 4), jupiterWidth, 4, 5, true},
      {"a click beyond the reach does nothing", at(MouseAction::Press, 63, 20), 50, 0, 5, false},
      {"the nearest of two marks in reach", at(MouseAction::Press, 36, 20), jupiterWidth, 2, 5, true},
      {"a right click rescales to that body", at(MouseAction::Press, 40, 21, MouseButton::Right),
       venusWidth, 0, 2, true},
      {"the middle button does nothing", at(MouseAction::Press, 25, 20, MouseButton::Middle), 50, 0, 5, false},
      {"the wheel up zooms in as PgUp", at(MouseAction::WheelUp, 0, 0), 25, 0, 5, true},
      {"the wheel down zooms out as PgDn", at(MouseAction::WheelDown, 90, 70), 100, 0, 5, true},
      {"a click off the framebuffer does nothing", at(MouseAction::Press, -1, -1), 50, 0, 5, false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    for (size_t i = 0; i < bodies.size(); ++i)
      bodies[i].screenX = int16_t(10 + 15 * i), bodies[i].screenY = 20;
    // A body not drawn has no mark to click, even where -1 would be in reach.
    bodies[5].screenX = bodies[5].screenY = -1;
    bodies[1].screenRadius = 10;
    WantMouse(MouseClicks | MouseWheel);
    HeadlessMouse(row.event);
    HeadlessMouse(at(MouseAction::Press, 1, 1), 0);  // came while the first was handled: dropped
    HandleSimulationKey(view);
    EXPECT_EQ(view.viewHalfWidthX, row.halfWidthX);
    EXPECT_EQ(view.centreIndex, row.centreIndex);
    EXPECT_EQ(view.rescaleTarget, row.rescaleTarget);
    EXPECT_EQ(PlotCleared(), row.cleared);
    EXPECT_FALSE(view.quit);
    EXPECT_EQ(view.mode, DisplayMode::Dot);
    EXPECT_FALSE(KeyPressed());
  }
}

TEST_F(SimulationKeys, AClickEndsTheHelpScreen) {
  WantMouse(MouseClicks | MouseWheel);
  HeadlessKey('*');
  ClickCell(40, 12);
  HandleSimulationKey(view);
  EXPECT_TRUE(InGraphicsMode());
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
  EXPECT_EQ(MouseWanted(), MouseClicks | MouseWheel);
  EXPECT_EQ(view.viewHalfWidthX, 50);
}

TEST_F(SimulationKeys, KeysTypedWhileOneIsHandledAreDropped) {
  HeadlessTypeAhead("B\r-");
  PushExtendedKey(ScanPgUp);
  HandleSimulationKey(view);
  EXPECT_EQ(view.centreIndex, 1);
  EXPECT_EQ(view.mode, DisplayMode::Dot);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
}

TEST_F(SimulationKeys, TheHelpScreenWaitsForAKeyThenShowsAnEmptyPlotAndThePanel) {
  HeadlessKey('*');
  HeadlessExtendedKey(ScanPgUp);  // the key that ends the help; its scan code is flushed
  HandleSimulationKey(view);
  // clang-format off
  EXPECT_TRUE(RowsAre(1, {
      "                  Help Screen",
      "",
      "Key(s)      Action",
      "--------------------------------",
      "*       Help (this screen)",
      "Esc     Return to main menu",
      "Enter   Change display mode",
      "-       Clear the screen",
      "PgUp    Zoom in by 100%",
      "PgDn    Zoom out by 100%",
      "Home    Zoom in by 20%",
      "End     Zoom out by 20%",
      "A-Z     Select cooresponding body",
      "        as the center body",
      "a-z     Rescale to display",
      "        cooresponding body",
      "",
      "                Display Modes",
      "Dot     Displays all bodies as pixels",
      "Trail   Same as Dot but leaves a trail",
      "Circle  Displays bodies as circles",
      "Name    Same as Circle but displays name",
      "",
      "Press any key to continue",
  }));
  // clang-format on
  EXPECT_TRUE(InGraphicsMode());
  EXPECT_EQ(LitPlotPixels(), 0);
  EXPECT_TRUE(PanelRedrawn());
  EXPECT_EQ(PanelTexts().size(), 8u);
  EXPECT_EQ(view.viewHalfWidthX, 50) << "the scan code of the help's key is not a zoom";
  EXPECT_FALSE(MarksReset()) << "the marks stay; the next plot wipes on a cleared screen";
  EXPECT_FALSE(KeyPressed());
}

}  // namespace

namespace {

// Whole runs of the screen: a probe 10 km right of a massless centre body,
// moving 1 km (1 pixel) a step to the right; a third body 20 km up.
class SimulationRun : public ::testing::Test {
 protected:
  std::vector<Body> bodies;
  double halfWidthX = 50, halfWidthY = 40;
  int8_t centreIndex = 0;

  void SetUp() override {
    StartGraphics();
    RestoreCrtMode();
    WriteText("The title screen");
    Body probe = NamedBody("Probe", 1e4, 0);
    probe.vx = 1000;
    bodies = {NamedBody("Sun", 0, 0, 15), probe, NamedBody("Station", 0, 2e4, 12)};
  }
  void Run(double dt = 1) {
    SimulationScreen(PlotWidth, PlotHeight, PlotWidth / 2, PlotHeight / 2, halfWidthX, halfWidthY, 8, 8, 7,
                     VgaHiMode, VgaDriver, int8_t(bodies.size() - 1), centreIndex, dt, bodies.data());
  }
};

TEST_F(SimulationRun, FirstDrawsTheStateAfterOneStepAndEndsWhereItBegan) {
  HeadlessKey(KeyEsc, 0);
  Run();
  EXPECT_EQ(HeadlessPixel(60, 40), 0) << "the starting position is never plotted";
  EXPECT_EQ(HeadlessPixel(61, 40), 14);
  EXPECT_EQ(HeadlessPixel(50, 40), 15);
  EXPECT_EQ(HeadlessPixel(50, 20), 12);
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"Display", "Width:", " 1.0E+0005m", "Center",
                                                    "Body:", "Sun", "Mode:", "Dot"}));
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_EQ(TrimmedRow(1), "The title screen");
  EXPECT_EQ(bodies[1].x, 11000) << "back in metres";
  EXPECT_EQ(bodies[1].vx, 1000) << "back in metres per second";
  EXPECT_EQ(bodies[0].mass, 0);
  EXPECT_EQ(halfWidthX, 50);
  EXPECT_EQ(centreIndex, 0);
}

TEST_F(SimulationRun, AClickOnAMarkDuringTheRunCentresThatBody) {
  // The station stands 20 km above the Sun: 20 pixels above the plot's centre.
  ClickPixel(PlotWidth / 2, PlotHeight / 2 - 20, MouseButton::Left, 3);
  HeadlessKey(KeyEsc, 3);
  Run();
  EXPECT_EQ(centreIndex, 2);
  EXPECT_EQ(MouseWanted(), 0) << "the run reads the mouse only while it shows";
}

TEST_F(SimulationRun, ANegativeTimeStepRunsBackwards) {
  HeadlessKey(KeyEsc, 0);
  Run(-1);
  EXPECT_EQ(HeadlessPixel(59, 40), 14);
  EXPECT_EQ(bodies[1].x, 9000);
  EXPECT_EQ(bodies[1].vx, 1000);
}

TEST_F(SimulationRun, AnUpperCaseLetterCentresThenRescalesToTheLastBody) {
  centreIndex = 1;
  HeadlessKey('A', 3);
  HeadlessKey(KeyEsc);
  Run();
  EXPECT_EQ(centreIndex, 0);
  // From the Sun to the Station, 20 km: e^trunc(1 + ln 20) = e^3.
  EXPECT_EQ(halfWidthX, std::exp(3.0));
  EXPECT_EQ(halfWidthY, std::exp(3.0));
  const std::vector<std::string> panel = PanelTexts();
  ASSERT_GT(panel.size(), 5u);
  EXPECT_EQ(panel[5], "Sun");
}

TEST_F(SimulationRun, TheHelpScreenTakesTheTrailsAway) {
  HeadlessKey(KeyEnter, 0);  // after the first plot: Trail mode
  HeadlessKey('*', 4);       // after the fifth plot
  HeadlessKey('x');          // ends the help
  HeadlessKey(KeyEsc);       // after the sixth plot
  Run();
  for (int x = 61; x <= 64; ++x) EXPECT_EQ(HeadlessPixel(x, 40), 0) << "trail before the help at " << x;
  EXPECT_EQ(HeadlessPixel(65, 40), 8) << "the one wipe since, in the trail colour";
  EXPECT_EQ(HeadlessPixel(66, 40), 14);
  const std::vector<std::string> panel = PanelTexts();
  ASSERT_FALSE(panel.empty());
  EXPECT_EQ(panel.back(), "Trail");
  EXPECT_EQ(bodies[1].x, 16000);
}

TEST_F(SimulationRun, TrailModeLeavesOneDotPerStep) {
  HeadlessKey(KeyEnter, 0);
  HeadlessKey(KeyEsc, 5);  // the key flush after Enter is one of the five polls
  Run();
  EXPECT_EQ(HeadlessPixel(61, 40), 8) << "the mark of the Dot plot, wiped in the trail colour";
  for (int x = 62; x <= 65; ++x) EXPECT_EQ(HeadlessPixel(x, 40), 8) << x;
  EXPECT_EQ(HeadlessPixel(66, 40), 14);
  EXPECT_EQ(HeadlessPixel(67, 40), 0);
}

}  // namespace

namespace {

TEST_F(SimulationKeys, SpacePausesAndResumesAndTheTitleIsTold) {
  for (bool paused : {true, false}) {
    HeadlessKey(' ');
    HandleSimulationKey(view);
    EXPECT_EQ(view.paused, paused);
    EXPECT_EQ(RunPaused(), paused);
    EXPECT_FALSE(PlotCleared()) << "the pause itself changes nothing on the screen";
    EXPECT_FALSE(PanelRedrawn());
  }
}

struct ScriptedKey {
  uint8_t code;
  bool extended;
  uint32_t pollsBefore;
};

struct Pixel {
  int x, y, colour;
};

struct PauseRow {
  const char* what;
  std::vector<ScriptedKey> keys;
  double probeXm;  // where the probe ends: 10 km, and 1 km for each step taken
  std::vector<Pixel> pixels;
  double halfWidthX;
};

// The Space key reaches the third poll: the probe stands at 13 km, pixel 63.
TEST_F(SimulationRun, PausedNothingMovesButEveryKeyActs) {
  const ScriptedKey space{' ', false, 2};
  // clang-format off
  const PauseRow rows[] = {
      {"Space stops the bodies", {space, {KeyEsc, false, 5}}, 13000, {{63, 40, 14}, {64, 40, 0}}, 50},
      // Four paused iterations, then two steps before Esc.
      {"Space again lets them go on", {space, {' ', false, 5}, {KeyEsc, false, 2}}, 15000, {{65, 40, 14}}, 50},
      {"a zoom key clears the plot and the bodies are drawn at the new scale",
       {space, {ScanPgUp, true, 3}, {KeyEsc, false, 3}},
       13000,
       {{63, 40, 0}, {76, 40, 14}, {50, 40, 15}},
       25},
      {"minus clears the plot and the bodies are drawn again",
       {space, {'-', false, 3}, {KeyEsc, false, 3}},
       13000,
       {{63, 40, 14}, {50, 40, 15}, {50, 20, 12}},
       50},
      {"Enter changes the mode and the bodies are drawn in it",
       {space, {KeyEnter, false, 3}, {KeyEsc, false, 3}},
       13000,
       {{63, 40, 14}, {50, 40, 15}},
       50},
      {"after the help the bodies are drawn again",
       {space, {'*', false, 3}, {'x', false, 0}, {KeyEsc, false, 3}},
       13000,
       {{63, 40, 14}, {50, 40, 15}, {50, 20, 12}},
       50},
  };
  // clang-format on
  for (const PauseRow& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    halfWidthX = 50, halfWidthY = 40;
    for (const ScriptedKey& key : row.keys) {
      if (key.extended) HeadlessExtendedKey(key.code, key.pollsBefore);
      else HeadlessKey(key.code, key.pollsBefore);
    }
    // The run in its parts, to see the picture before the text screen comes back.
    SimulationView view;
    view.width = PlotWidth, view.height = PlotHeight;
    view.centreColumn = PlotWidth / 2, view.centreRow = PlotHeight / 2;
    view.viewHalfWidthX = halfWidthX, view.viewHalfWidthY = halfWidthY;
    view.trailColour = 8, view.panelTextColour = 8, view.panelBackColour = 7;
    view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
    view.lastIndex = int8_t(bodies.size() - 1);
    view.dt = 1;
    view.bodies = bodies.data();
    StartSimulationScreen(view);
    while (!view.quit) RunSimulationIteration(view);
    for (const Pixel& p : row.pixels) EXPECT_EQ(HeadlessPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    EXPECT_EQ(view.viewHalfWidthX, row.halfWidthX);
    EndSimulationScreen(view);
    EXPECT_EQ(bodies[1].x, row.probeXm);
    EXPECT_FALSE(RunPaused()) << "the title says nothing of a pause once the run is over";
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
}

TEST_F(SimulationRun, ARunLeftWhilePausedIsFollowedByOneThatMoves) {
  HeadlessKey(' ', 2);
  HeadlessKey(KeyEsc, 3);
  Run();
  EXPECT_EQ(bodies[1].x, 13000);
  HeadlessKey(KeyEsc, 0);
  Run();
  EXPECT_EQ(bodies[1].x, 14000) << "the second run took its first step";
}

}  // namespace
