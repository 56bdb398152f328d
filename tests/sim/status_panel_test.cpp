#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "sim/sim_screen_fixture.h"
#include "sim/simulation_screen.h"

namespace {

TEST(StatusPanel, FillsThePanelAndWritesWidthCentreAndMode) {
  struct Row {
    bool cga;
    double halfWidthX;
    DisplayMode mode;
    const char* widthText;
    uint8_t text, back;
  };
  const Row rows[] = {
      {false, 1000, DisplayMode::Dot, " 2.0E+0006m", 8, 7},
      {false, std::exp(20.0), DisplayMode::Circle, " 9.7E+0011m", 8, 7},  // 2 * 4.85e8 km
      {true, std::exp(1.0), DisplayMode::Name, " 5.4E+0003m", 3, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.widthText);
    StartGraphics(row.cga);
    Body bodies[2];
    bodies[1].name = "Jupiter";
    SimulationView view;
    view.width = PlotWidth, view.height = PlotHeight;
    view.viewHalfWidthX = row.halfWidthX, view.viewHalfWidthY = 1;
    view.panelTextColour = row.text, view.panelBackColour = row.back;
    view.mode = row.mode;
    view.lastIndex = 1, view.centreIndex = 1;
    view.bodies = bodies;
    DrawStatusPanel(view);

    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"Display", "Width:", row.widthText, "Center", "Body:",
                                                      "Jupiter", "Mode:", DisplayModeName(row.mode)}));
    const std::vector<DrawnText>& texts = DrawnTexts();
    const int ys[] = {0, 10, 20, 40, 50, 60, 80, 90};
    for (size_t i = 0; i < texts.size() && i < 8; ++i) {
      EXPECT_EQ(texts[i].x, PlotWidth + 1 + 5);
      EXPECT_EQ(texts[i].y, ys[i]);
      EXPECT_EQ(texts[i].colour, row.text);
    }
    EXPECT_EQ(HeadlessPixel(PlotWidth + 1, 150), row.text) << "the left border";
    EXPECT_EQ(HeadlessPixel(PlotWidth + 2, GetMaxY()), row.back);
    EXPECT_EQ(HeadlessPixel(GetMaxX(), 150), row.back);
    EXPECT_EQ(HeadlessPixel(PlotWidth, 150), 0) << "nothing left of the panel";
    // The plot area is the viewport again, clipped.
    PutPixel(0, 0, 1);
    PutPixel(PlotWidth + 1, 0, 1);
    EXPECT_EQ(HeadlessPixel(0, 0), 1);
    EXPECT_EQ(HeadlessPixel(PlotWidth + 1, 0), row.text);
  }
}

}  // namespace
