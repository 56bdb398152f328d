// A simulation screen in the headless platform: the text windows ready as at
// start-up, VGA (or CGA) graphics, a plot area 0..100 by 0..80 with its centre
// at (50, 40) and the panel to its right; helpers that read the panel's texts
// and the plot's pixels.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "sim/plotting.h"
#include "sim/simulation_screen.h"
#include "textui/text_windows.h"

constexpr int PlotWidth = 100, PlotHeight = 80;

inline void StartGraphics(bool cga = false) {
  HeadlessStart({.cga = cga});
  InitTextWindows();
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  SetGraphMode(cga ? CgaC0Mode : VgaHiMode);
  SetViewPort(0, 0, PlotWidth, PlotHeight, true);
  CurrentPlot = {PlotWidth, PlotWidth / 2, PlotHeight / 2, driver};
}

// The texts standing on the panel right of a plot area, top to bottom.
inline std::vector<std::string> PanelTexts(int plotWidth = PlotWidth) {
  std::vector<std::string> texts;
  for (const DrawnText& t : DrawnTexts()) {
    if (t.x > plotWidth + 1) texts.push_back(t.text);
  }
  return texts;
}

inline int LitPlotPixels() {
  int lit = 0;
  for (int y = 0; y <= PlotHeight; ++y)
    for (int x = 0; x <= PlotWidth; ++x) lit += HeadlessPixel(x, y) > 0;
  return lit;
}

inline Body NamedBody(const char* name, double x, double y, uint8_t colour = 14) {
  Body b;
  b.name = name;
  b.x = x, b.y = y;
  b.colour = colour;
  b.enabled = true;
  return b;
}
