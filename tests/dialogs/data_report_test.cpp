#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/number_text.h"
#include "catalogue_fixture.h"
#include "dialog_screen.h"
#include "dialogs/body_dialogs.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "support/console_state.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace {

std::string Real(double v) { return RealToText(v, 15); }

Body Sun() {
  return Body{.name = "Sun",
              .mass = 1.989e30,
              .colour = 14,
              .radius = 6.96e8,
              .x = 1e6,
              .y = -2e5,
              .z = 0,
              .vx = 12,
              .vy = 0,
              .vz = 0.5,
              .enabled = true};
}
Body Earth() {
  return Body{.name = "Earth",
              .mass = 5.9736e24,
              .colour = 9,
              .radius = 6.378e6,
              .x = 1.496e11,
              .y = 2e9,
              .z = -3e7,
              .vx = 100,
              .vy = 29780,
              .vz = -5,
              .enabled = true};
}

void RunUntilIdle(CentredCatalogue& c) { EXPECT_THROW(ShowBodyData(c.centreNode, c.list), NoKeyQueued); }

std::vector<std::string> AbsoluteLines(const Body& b, const std::string& numberAndLetter) {
  return {
      "Planetary Body Data",
      "",
      numberAndLetter,
      "Body Name: " + b.name,
      "***** Absolute Data *****",
      "Absolute X coordinate: " + Real(b.x) + " m",
      "Absolute Y coordinate: " + Real(b.y) + " m",
      "Absolute Z coordinate: " + Real(b.z) + " m",
      "Absolute X velocity: " + Real(b.vx) + " m/s",
      "Absolute Y velocity: " + Real(b.vy) + " m/s",
      "Absolute Z velocity: " + Real(b.vz) + " m/s",
      "Absolute velocity: " + Real(std::sqrt(b.vx * b.vx + b.vy * b.vy + b.vz * b.vz)) + " m/s",
      "***** Data Relative to Center Body *****",
  };
}

// The verdict at the end of row 22 of a body's page.
std::string StatusShown() {
  std::string row = TrimmedRow(22);
  size_t at = row.find("    Status: ");
  return at == std::string::npos ? "<no status>" : row.substr(at + 12);
}

TEST(ShowBodyData, CentreBodyPageEndsAfterItsName) {
  StartConsole();
  CentredCatalogue c{Sun(), Earth()};
  RunUntilIdle(c);
  std::vector<std::string> page = AbsoluteLines(Sun(), "Body Number: 1    Body Letter: A");
  page.push_back("Center Body: Sun");
  page.push_back("");
  page.push_back("Press any key to continue, escape quits");
  for (int i = 0; i < 9; ++i) page.push_back("");
  EXPECT_TRUE(RowsAre(1, page));
  EXPECT_EQ(HeadlessCursorColumn(), 40);
  EXPECT_EQ(HeadlessCursorRow(), 16);
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(AttributesAre(row, 1, 80, 0x07)) << row;
}

TEST(ShowBodyData, OtherBodyPageShowsItRelativeToTheCentre) {
  StartConsole();
  CentredCatalogue c{Sun(), Earth()};
  Keys(" ");
  RunUntilIdle(c);
  WritePicture("data-report");
  const Body s = Sun(), e = Earth();
  const double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
  const double dvx = e.vx - s.vx, dvy = e.vy - s.vy, dvz = e.vz - s.vz;
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double v = std::sqrt(dvx * dvx + dvy * dvy + dvz * dvz);
  ASSERT_LT(v / 1000, std::sqrt(1.33452e-19 * s.mass / (d / 1000))) << "the fixture is bound";
  std::vector<std::string> page = AbsoluteLines(e, "Body Number: 2    Body Letter: B");
  for (const std::string& line : {
           std::string("Center Body: Sun"),
           "Relative X coordinate: " + Real(dx) + " m",
           "Relative Y coordinate: " + Real(dy) + " m",
           "Relative Z coordinate: " + Real(dz) + " m",
           "Distance from center body: " + Real(d) + " m",
           "Relative X velocity: " + Real(dvx) + " m/s",
           "Relative Y velocity: " + Real(dvy) + " m/s",
           "Relative Z velocity: " + Real(dvz) + " m/s",
           "Relative velocity: " + Real(v) + " m/s    Status: in orbit",
           std::string(),
           std::string("Press any key to continue, escape quits"),
           std::string(),
       })
    page.push_back(line);
  EXPECT_TRUE(RowsAre(1, page));
  // Spot checks of the number form, so a fault shared with the conversion shows.
  EXPECT_EQ(TrimmedRow(15), "Relative X coordinate:  1.495990E+0011 m");
  EXPECT_EQ(TrimmedRow(19), "Relative X velocity:  8.800000E+0001 m/s");
}

TEST(ShowBodyData, Verdict) {
  // With M = 4 / 1.33452e-19 kg the escape velocity at 1 km is 2 km/s.
  const double twoKmPerSMass = 4 / 1.33452e-19;
  ASSERT_EQ(std::sqrt(1.33452e-19 * twoKmPerSMass / (1000.0 / 1000)), 2.0);
  struct Case {
    const char* what;
    double centreMass, dx, dvy;
    std::string verdict;
  };
  const Case cases[] = {
      {"the Earth's orbital speed", 1.989e30, 1.496e11, 29780, "in orbit"},
      {"well above escape speed", 1.989e30, 1.496e11, 50000, "escaped"},
      {"exactly the escape velocity", twoKmPerSMass, 1000, 2000, "in orbit"},
      {"just above it", twoKmPerSMass, 1000, 2000.0000001, "escaped"},
      {"just below it", twoKmPerSMass, 1000, 1999.9999999, "in orbit"},
      {"moving away along x", twoKmPerSMass, -1000, -2001, "escaped"},
      {"a massless centre, at rest", 0, 1000, 0, "in orbit"},
      {"a massless centre, moving", 0, 1000, 1, "escaped"},
      {"a negative centre mass repels", -1e30, 1.496e11, 0, "escaped"},
      {"at the centre body's position", 1.989e30, 0, 29780, "at center position"},
      {"at the position, no mass", 0, 0, 0, "at center position"},
  };
  for (const Case& k : cases) {
    StartConsole();
    CentredCatalogue c{Body{.name = "Centre", .mass = k.centreMass},
                       Body{.name = "Probe", .x = k.dx, .vy = k.dvy}};
    Keys(" ");
    RunUntilIdle(c);
    EXPECT_EQ(StatusShown(), k.verdict) << k.what;
  }
}

TEST(ShowBodyData, CentreNeedNotBeTheFirstBody) {
  StartConsole();
  CentredCatalogue c{Earth(), Sun()};
  c.centreNode = c.Node(1);
  RunUntilIdle(c);
  EXPECT_EQ(TrimmedRow(14), "Center Body: Sun");
  EXPECT_EQ(TrimmedRow(15), "Relative X coordinate: " + Real(Earth().x - Sun().x) + " m");
  EXPECT_EQ(TrimmedRow(22).substr(0, 19), "Relative velocity: ");
}

TEST(ShowBodyData, PagesEndAfterTheLastOrOnEsc) {
  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {
      {"Esc on the first page", "<Esc>"},
      {"Esc on the second page", " <Esc>"},
      {"any key on each page", "abc"},
      {"Esc on the last page", "  <Esc>"},
      {"Enter, then an extended key for the last two", "<Enter><Down>"},
  };
  for (const Case& k : cases) {
    CentredCatalogue c{Sun(), Earth(), Body{.name = "Mars", .x = 2.279e11}};
    ExpectScreenRestored(k.what, k.keys, [&] { ShowBodyData(c.centreNode, c.list); });
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"Sun", "Earth", "Mars"})) << k.what;
    EXPECT_EQ(c.centreNode, c.Node(0)) << k.what;
    EXPECT_EQ(c.Node(1)->body->x, 1.496e11) << k.what;
  }
}

TEST(ShowBodyData, AnExtendedKeyTurnsTwoPages) {
  StartConsole();
  CentredCatalogue c{Sun(), Earth(), Body{.name = "Mars"}};
  Keys("<Right>");
  RunUntilIdle(c);
  EXPECT_EQ(TrimmedRow(3), "Body Number: 3    Body Letter: C");
}

TEST(ShowBodyData, AClickTurnsOnePageAndPointingNone) {
  StartConsole();
  CentredCatalogue c{Sun(), Earth(), Body{.name = "Mars"}};
  PointAtCell(10, 10);
  ClickCell(70, 3, MouseButton::Right);
  PointAtCell(11, 10);
  RunUntilIdle(c);
  EXPECT_EQ(TrimmedRow(3), "Body Number: 2    Body Letter: B");
  EXPECT_EQ(HeadlessScriptLeft(), 0u);

  StartConsole();
  ClickCell(1, 1);
  ClickCell(1, 1);
  Keys("<Esc>");
  ShowBodyData(c.centreNode, c.list);
  EXPECT_EQ(HeadlessScriptLeft(), 0u) << "Esc on the third page";
  EXPECT_EQ(MouseWanted(), 0) << "not read once the report is left";
}

TEST(ShowBodyData, EveryBodyIsCountedDisabledOrNot) {
  StartConsole();
  CentredCatalogue c{};
  for (int i = 0; i < 28; ++i)
    AppendBody(c.list, Body{.name = "Body " + std::to_string(i + 1), .enabled = i % 2 == 0});
  RewindList(c.list);
  c.centreNode = c.list;
  Keys(" ");
  RunUntilIdle(c);
  EXPECT_EQ(TrimmedRow(3), "Body Number: 2    Body Letter: B") << "a disabled body";
  EXPECT_EQ(TrimmedRow(4), "Body Name: Body 2");

  StartConsole();
  Keys(Repeat(" ", 26));
  RunUntilIdle(c);
  EXPECT_EQ(TrimmedRow(3), "Body Number: 27    Body Letter: [") << "the character after Z";
}

TEST(ShowBodyData, EmptyCatalogueShowsNothing) {
  // It reads no key: none is scripted.
  ExpectScreenRestored("no bodies", "", [] { ShowBodyData(nullptr, nullptr); });
}

}  // namespace
