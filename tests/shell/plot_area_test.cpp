/*
 * Checks the plot area worked out from the screen's highest coordinates and its pixel aspect, from
 * ordinary adapters to zero, negative and overflowing input.
 */
#include <gtest/gtest.h>

#include "shell/main_menu.h"

namespace {

TEST(ComputePlotArea, SquareInTrueProportionsWithRoomForThePanel) {
  struct Case {
    const char* what;
    int maxX, maxY;
    uint16_t xAspect, yAspect;
    uint16_t width, height, centreColumn, centreRow;
  };
  // Where the width stays, 50 columns are kept back: 639 - 50 = 589, and 589 * 7500 / 10000 gives
  // height 441. Where the height limits, the width follows from it: 199 * 10000 / 8333 = 238 on
  // CGA. Fractions are dropped, also in the centre, so 199 rows give centre row 99.
  const Case cases[] = {
      {"VGA 640x480, square pixels: the height limits", 639, 479, 10000, 10000, 479, 479, 239, 239},
      {"CGA 320x200 on a 4:3 screen", 319, 199, 8333, 10000, 238, 199, 119, 99},
      {"the quotient fits the screen: the width stays", 639, 479, 7500, 10000, 589, 441, 294, 220},
      {"exactly the screen's height stays too", 639, 479, 10000, 12296, 589, 479, 294, 239},
      {"no room for a panel", 40, 479, 10000, 10000, 0, 0, 0, 0},
      {"a zero yAspect divides nothing by zero", 639, 479, 10000, 0, 589, 0, 294, 0},
      {"a zero xAspect", 639, 10, 0, 10000, 589, 0, 294, 0},
      {"wide pixels beyond 16 bits keep the low 16 bits of the quotient", 65535, 10, 65535, 1, 0, 10, 0, 5},
      {"negative sizes from a broken adapter", -1, -1, 10000, 10000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotArea area = ComputePlotArea(c.maxX, c.maxY, c.xAspect, c.yAspect);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    EXPECT_EQ(area.centreColumn, c.centreColumn);
    EXPECT_EQ(area.centreRow, c.centreRow);
  }
}

}  // namespace
