#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/body_file.h"

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "sim/sim_screen_fixture.h"
#include "sim/view_width.h"
#include "support/catalogue_builder.h"
#include "support/screen.h"
#include "support/source_tree.h"

namespace {

// A body on the x axis, moving along it, with the mass and radius that every
// body of these runs has.
Body Moving(const char* name, bool enabled, double x, double vx, uint8_t colour = 14) {
  return Body{
      .name = name, .mass = 1e3, .colour = colour, .radius = 1234.5, .x = x, .vx = vx, .enabled = enabled};
}

// Bits of every field, for "exactly as before".
std::vector<uint64_t> Bits(const Body& b) {
  std::vector<uint64_t> bits;
  for (double v : {b.mass, b.radius, b.x, b.y, b.z, b.vx, b.vy, b.vz})
    bits.push_back(std::bit_cast<uint64_t>(v));
  bits.push_back(b.colour);
  bits.push_back(uint64_t(b.screenX) << 32 | uint16_t(b.screenY) << 16 | uint16_t(b.screenRadius));
  bits.push_back(b.enabled);
  return bits;
}

class RunSimulationTest : public ::testing::Test {
 protected:
  double halfWidthX = 50, halfWidthY = 40;  // km: one km a pixel
  void SetUp() override {
    StartGraphics();
    RestoreCrtMode();
  }
  void Run(Catalogue& c, BodyNode*& centreNode, double dt = 1, bool cga = false) {
    RunSimulation(PlotWidth, PlotHeight, PlotWidth / 2, PlotHeight / 2, halfWidthX, halfWidthY, cga ? 2 : 8,
                  cga ? 3 : 8, cga ? 2 : 7, cga ? CgaC0Mode : VgaHiMode, cga ? CgaDriver : VgaDriver, dt,
                  c.list, centreNode);
  }
};

TEST_F(RunSimulationTest, LettersAddressTheEnabledBodiesAndTheCentreComesBack) {
  // P is disabled and the caller's centre: the run falls back to Q, slot 0.
  Catalogue c({Moving("P", false, 0, 0), Moving("Q", true, 1e4, 1000), Moving("R", true, 3e4, 0)});
  const std::vector<uint64_t> p = Bits(c.body(0));
  BodyNode* centreNode = c.nodes[0];
  HeadlessKey(KeyEsc, 0);
  Run(c, centreNode);
  EXPECT_EQ(PanelTexts()[5], "Q");
  EXPECT_EQ(centreNode, c.nodes[1]);
  EXPECT_EQ(Bits(c.body(0)), p) << "a disabled body is neither copied nor changed";
  EXPECT_EQ(c.list, c.nodes[0]) << "the handle is left on the first node";

  HeadlessKey('B', 0);  // slot 1: R
  HeadlessKey(KeyEsc);
  Run(c, centreNode);
  EXPECT_EQ(centreNode, c.nodes[2]);
}

TEST_F(RunSimulationTest, WritesBackPositionsAndVelocitiesOnly) {
  Catalogue c({Moving("Q", true, 0, 0), Moving("R", true, 1e4, 1000)});
  c.body(1).screenX = 3;
  BodyNode* centreNode = c.nodes[0];
  HeadlessKey(KeyEsc, 2);
  Run(c, centreNode);
  // Three steps of 1 km at 1000 m/s, the pull of a kilogram-scale mass being
  // far below the last bit.
  EXPECT_EQ(c.body(1).x, 13000);
  EXPECT_EQ(c.body(1).vx, 1000);
  EXPECT_EQ(c.body(1).mass, 1e3) << "no drift through the step units";
  EXPECT_EQ(c.body(1).radius, 1234.5);
  EXPECT_EQ(c.body(1).screenX, 3);
  EXPECT_EQ(c.body(1).name, "R");
}

TEST_F(RunSimulationTest, ACatalogueWithoutEnabledBodiesRunsNothing) {
  Catalogue c({Moving("P", false, 0, 0), Moving("Q", false, 5, 5)});
  WindToLast(c.list);
  BodyNode* centreNode = c.nodes[1];
  Run(c, centreNode);  // no key is scripted: a run would fail for want of one
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_EQ(c.list, c.nodes[0]);
  EXPECT_EQ(centreNode, c.nodes[1]);

  BodyList empty = nullptr;
  BodyNode* none = nullptr;
  RunSimulation(PlotWidth, PlotHeight, 50, 40, halfWidthX, halfWidthY, 8, 8, 7, VgaHiMode, VgaDriver, 1,
                empty, none);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(none, nullptr);
}

TEST_F(RunSimulationTest, OneEnabledBodyBecomesTheCentre) {
  Catalogue c({Moving("P", false, 0, 0), Moving("Q", true, 0, 0)});
  BodyNode* centreNode = c.nodes[0];
  HeadlessKey('b', 0);  // ignored: there is no second body
  HeadlessKey('A');
  HeadlessKey(KeyEsc);
  Run(c, centreNode);
  EXPECT_EQ(centreNode, c.nodes[1]);
  EXPECT_EQ(halfWidthX, 50);
}

TEST_F(RunSimulationTest, CgaShowsMappedColoursAndTheCatalogueKeepsItsOwn) {
  StartGraphics(true);
  RestoreCrtMode();
  struct Row {
    uint8_t colour, shown;
  };
  const Row rows[] = {{14, 3}, {9, 1}, {4, 2}, {0, 0}, {15, 3}, {20, 2}, {255, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.colour));
    Catalogue c({Moving("Q", true, 0, 0, row.colour)});
    BodyNode* centreNode = c.nodes[0];
    HeadlessKey(KeyEsc, 0);
    Run(c, centreNode, 1, true);
    EXPECT_EQ(HeadlessPixel(50, 40), row.shown);
    EXPECT_EQ(c.body(0).colour, row.colour);
  }
}

TEST_F(RunSimulationTest, OnlyTheFirstTwelveEnabledBodiesTakePart) {
  std::vector<Body> bodies;
  const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
  for (const char* name : names) bodies.push_back(Moving(name, true, 1e4, 1000));
  bodies.insert(bodies.begin() + 3, Moving("off", false, 0, 0));
  Catalogue c(bodies);
  const std::vector<uint64_t> m = Bits(c.body(13)), n = Bits(c.body(14));
  BodyNode* centreNode = c.nodes[14];  // N, the fourteenth enabled body
  HeadlessKey('M', 0);                 // would be the thirteenth slot: ignored
  HeadlessKey('L');                    // the twelfth
  HeadlessKey(KeyEsc);
  Run(c, centreNode);
  EXPECT_EQ(centreNode, c.nodes[12]);
  EXPECT_NE(c.body(12).x, 1e4) << "L moved";
  EXPECT_EQ(Bits(c.body(13)), m) << "M stays untouched";
  EXPECT_EQ(Bits(c.body(14)), n) << "N stays untouched";
}

TEST_F(RunSimulationTest, AZeroTimeStepGivesEveryBodyBackExactly) {
  Catalogue c({Moving("Q", true, 1e11 / 3, 29780.5), Moving("R", true, -7.123456789e9, -0.1),
               Moving("S", true, 1e-3, 1e300)});
  std::vector<std::vector<uint64_t>> before;
  for (int i = 0; i < 3; ++i) before.push_back(Bits(c.body(i)));
  BodyNode* centreNode = c.nodes[0];
  HeadlessKey('C', 3);
  HeadlessExtendedKey(ScanUp);
  HeadlessKey(KeyEsc);
  Run(c, centreNode, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(c.body(i)), before[size_t(i)]) << "body " << i;
  EXPECT_EQ(centreNode, c.nodes[2]);
}

TEST_F(RunSimulationTest, ABodyThatLeftTheDoubleRangeKeepsItsStateFromBefore) {
  // S runs off past the largest double in its first step; Q stays ordinary.
  Catalogue c({Moving("Q", true, 0, 1000), Moving("S", true, 1.7e308, 1e308)});
  const std::vector<uint64_t> s = Bits(c.body(1));
  BodyNode* centreNode = c.nodes[0];
  HeadlessKey(KeyEsc, 0);
  Run(c, centreNode);
  EXPECT_EQ(c.body(0).x, 1000);
  EXPECT_EQ(Bits(c.body(1)), s);
}

TEST_F(RunSimulationTest, TheZoomCarriesOverToTheCaller) {
  Catalogue c({Moving("Q", true, 0, 0)});
  BodyNode* centreNode = c.nodes[0];
  HeadlessExtendedKey(ScanPgDn, 0);
  HeadlessKey(KeyEsc);
  Run(c, centreNode);
  EXPECT_EQ(halfWidthX, 100);
  EXPECT_EQ(halfWidthY, 80);
}

}  // namespace

// The shipped catalogue, as the program runs it: the plot area of a 640 x 480
// VGA screen with square pixels, the view of start-up, a day's time step.
namespace {

std::string ShippedCatalogue() { return SourcePath("SOLAR.CVN"); }

constexpr uint16_t VgaPlotSide = 479, VgaPlotCentre = 239;

struct Shipped {
  BodyList list = nullptr;
  BodyNode* centreNode = nullptr;
  double halfWidthX = 1000, halfWidthY = 1000;
  Shipped() {
    EXPECT_EQ(LoadBodies(ShippedCatalogue(), list).status, LoadStatus::Loaded);
    ResetView(list, centreNode, halfWidthX, halfWidthY);
    RewindList(list);  // the load leaves the handle on the last node
  }
  ~Shipped() { ReleaseList(list); }
  const Body* Named(const std::string& name) const {
    BodyList node = list;
    RewindList(node);
    for (; node != nullptr; node = node->next)
      if (node->body->name == name) return node->body;
    return nullptr;
  }
};

double Distance(const Body& a, const Body& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST(ShippedCatalogue, RunsTenThousandDaysInEveryMode) {
  const char* const modeNames[] = {"Dot", "Trail", "Circle", "Name"};
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(modeNames[mode]);
    StartGraphics();
    RestoreCrtMode();
    Shipped shipped;
    for (int enter = 0; enter < mode; ++enter) HeadlessKey(KeyEnter, enter == 0 ? 0 : 1);
    HeadlessKey(KeyEsc, 10000);
    RunSimulation(VgaPlotSide, VgaPlotSide, VgaPlotCentre, VgaPlotCentre, shipped.halfWidthX,
                  shipped.halfWidthY, 8, 8, 7, VgaHiMode, VgaDriver, 86400, shipped.list, shipped.centreNode);
    const std::vector<std::string> panel = PanelTexts(VgaPlotSide);
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(panel.back(), modeNames[mode]);
    for (BodyList node = shipped.list; node != nullptr; node = node->next) {
      const Body& b = *node->body;
      for (double v : {b.x, b.y, b.z, b.vx, b.vy, b.vz}) ASSERT_TRUE(std::isfinite(v)) << b.name;
    }
    // Some 27 years on, the Earth is still about an astronomical unit out.
    const Body *earth = shipped.Named("Earth"), *sun = shipped.Named("Sun");
    ASSERT_TRUE(earth != nullptr && sun != nullptr);
    const double au = Distance(*earth, *sun) / 1.496e11;
    EXPECT_GT(au, 0.95);
    EXPECT_LT(au, 1.05);
  }
}

// A year of Trail mode, kept as a picture to look at when CORVALEN_PICTURE_DIR
// names a folder: once in the view of start-up, once rescaled to the Earth
// (key d, its slot letter).
TEST(ShippedCatalogue, AYearOfTrailsMakesAPicture) {
  for (const std::string viewKey : {"", "d"}) {
    SCOPED_TRACE("view key '" + viewKey + "'");
    StartGraphics();
    RestoreCrtMode();
    Shipped shipped;
    SimulationView view;
    view.width = view.height = VgaPlotSide;
    view.centreColumn = view.centreRow = VgaPlotCentre;
    view.viewHalfWidthX = shipped.halfWidthX, view.viewHalfWidthY = shipped.halfWidthY;
    view.trailColour = 8, view.panelTextColour = 8, view.panelBackColour = 7;
    view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
    view.dt = 86400;
    int count = 0;
    for (BodyList node = shipped.list; node != nullptr; node = node->next) {
      if (node->body->enabled && count < MaxSimBodies) SimBodies[count++] = *node->body;
    }
    view.lastIndex = int8_t(count - 1);
    view.bodies = SimBodies;
    StartSimulationScreen(view);
    if (!viewKey.empty()) HeadlessType(viewKey, 0);
    HeadlessKey(KeyEnter, viewKey.empty() ? 0 : 1);
    const int iterations = viewKey.empty() ? 366 : 367;  // the first key(s) take one each
    for (int i = 0; i < iterations; ++i) RunSimulationIteration(view);
    ASSERT_EQ(view.mode, DisplayMode::Trail);

    WritePicture(viewKey.empty() ? "trail-year" : "trail-year-earth");
    int trail = 0;
    for (int y = 0; y <= VgaPlotSide; ++y)
      for (int x = 0; x <= VgaPlotSide; ++x) trail += HeadlessPixel(x, y) == 8;
    EXPECT_GT(trail, viewKey.empty() ? 50 : 1000);
    EXPECT_EQ(HeadlessPixel(VgaPlotCentre, VgaPlotCentre), 14) << "the Sun at the centre";

    HeadlessKey(KeyEsc, 0);
    while (!view.quit) RunSimulationIteration(view);
    EndSimulationScreen(view);
  }
}

}  // namespace
