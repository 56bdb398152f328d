#include <string>

#include "catalogue/number_text.h"
#include "platform/graphics.h"
#include "sim/simulation_screen.h"

const char* DisplayModeName(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Dot: return "Dot";
    case DisplayMode::Trail: return "Trail";
    case DisplayMode::Circle: return "Circle";
    case DisplayMode::Name: return "Name";
  }
  return "";
}

void DrawStatusPanel(const SimulationView& view) {
  SetViewPort(view.width + 1, 0, GetMaxX(), GetMaxY(), true);
  SetColor(view.panelBackColour);
  SetFillStyle(SolidFill, view.panelBackColour);
  Bar(0, 0, GetMaxX() - view.width - 1, GetMaxY());
  SetColor(view.panelTextColour);
  Line(0, 0, 0, GetMaxY());

  // The full width of the plot area in metres, with two significant digits.
  const std::string widthText = RealToText(1000 * (2 * view.viewHalfWidthX), 4) + "m";
  // clang-format off
  const struct {
    int y;
    std::string text;
  } lines[] = {
      {0, "Display"}, {10, "Width:"}, {20, widthText},
      {40, "Center"}, {50, "Body:"},  {60, view.bodies[view.centreIndex].name},
      {80, "Mode:"},  {90, DisplayModeName(view.mode)},
  };
  // clang-format on
  for (const auto& line : lines) OutTextXY(5, line.y, line.text);

  SetViewPort(0, 0, view.width, view.height, true);
}
