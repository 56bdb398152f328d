#include "sim/view_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/catalogue_builder.h"

namespace {

// A body of the view's plane; z plays no part in the width.
Body At(const char* name, double x, double y, bool enabled) {
  return Body{.name = name, .x = x, .y = y, .enabled = enabled};
}

const double E = std::exp(1.0);

TEST(PowerOfEWidth, IsTheNextIntegerPowerOfE) {
  struct Row {
    double s, want;
  };
  // clang-format off
  const Row rows[] = {
      {1, E},                      // ln 1 = 0: trunc(1) = 1
      {2e8, std::exp(20.0)},       // ln = 19.1
      {0.5, 1},                    // trunc(0.31) = 0
      {0.3, 1},                    // trunc(-0.2) = 0: one power of e more than needed
      {0.1, std::exp(-1.0)},       // trunc(-1.3) = -1
      {E * 1.0000001, std::exp(2.0)},
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(PowerOfEWidth(row.s), row.want) << "s = " << row.s;
    EXPECT_GT(PowerOfEWidth(row.s), row.s) << "s = " << row.s;
  }
}

TEST(UsableWidth, RefusesDistancesWithoutAFiniteWidth) {
  EXPECT_TRUE(UsableWidth(1e-300));
  EXPECT_TRUE(UsableWidth(2e8));
  EXPECT_FALSE(UsableWidth(0));
  EXPECT_FALSE(UsableWidth(-0.0));
  EXPECT_FALSE(UsableWidth(INFINITY));
  EXPECT_FALSE(UsableWidth(NAN));
  EXPECT_FALSE(UsableWidth(1e308));  // e to the 710th overflows
}

TEST(ResetView, CentreAndHalfWidths) {
  struct Row {
    const char* what;
    std::vector<Body> bodies;
    double want;  // both half-widths, km; start values are 123 and 456
    bool unchanged = false;
  };
  // clang-format off
  const Row rows[] = {
      {"empty list", {}, 1000},
      {"one body", {At("Sun", 5e11, 5e11, true)}, 1000},
      {"last enabled at 2e11 m", {At("Sun", 0, 0, true), At("Earth", 2e11, 0, true)}, std::exp(20.0)},
      {"1000 m away", {At("A", 0, 0, true), At("B", 0, -1000, true)}, E},
      {"500 m away", {At("A", 0, 0, true), At("B", 500, 0, true)}, 1},
      {"y farther than x", {At("A", 10, 20, true), At("B", 510, -980, true)}, E},
      {"the last enabled body decides, not the farthest",
       {At("Sun", 0, 0, true), At("Far", 2e11, 0, true), At("Near", 500, 0, true), At("Off", 9e15, 0, false)},
       1},
      {"the same bodies, the farthest last",
       {At("Sun", 0, 0, true), At("Near", 500, 0, true), At("Far", 2e11, 0, true), At("Off", 9e15, 0, false)},
       std::exp(20.0)},
      {"a disabled first body is still the reference",
       {At("Sun", 1000, 0, false), At("Earth", 2000, 0, true)}, E},
      {"all after the first disabled", {At("A", 0, 0, true), At("B", 5e9, 0, false)}, 0, true},
      {"the last enabled body on the first one's x and y",
       {At("A", 7, 7, true), At("B", 2e11, 0, true), At("C", 7, 7, true)}, 1000},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Catalogue catalogue(row.bodies);
    WindToLast(catalogue.list);
    BodyList before = catalogue.list;
    BodyNode* centreNode = reinterpret_cast<BodyNode*>(&catalogue);  // anything but a node
    double viewHalfWidthX = 123, viewHalfWidthY = 456;
    ResetView(catalogue.list, centreNode, viewHalfWidthX, viewHalfWidthY);
    EXPECT_EQ(catalogue.list, before) << "the caller's handle does not move";
    EXPECT_EQ(centreNode, catalogue.nodes.empty() ? nullptr : catalogue.nodes.front());
    if (row.unchanged) {
      EXPECT_EQ(viewHalfWidthX, 123);
      EXPECT_EQ(viewHalfWidthY, 456);
    } else {
      EXPECT_EQ(viewHalfWidthX, row.want);
      EXPECT_EQ(viewHalfWidthY, row.want);
    }
  }
}

}  // namespace
