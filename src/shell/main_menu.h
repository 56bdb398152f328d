// The program's main procedure: start-up, title screen, menu loop, shutdown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The part of the graphics screen in which bodies are drawn; the status panel
// lies to its right. All pixel counts.
struct PlotArea {
  uint16_t width = 0;         // largest x: the area spans x = 0..width
  uint16_t height = 0;        // largest y
  uint16_t centreColumn = 0;  // where the centre body is drawn
  uint16_t centreRow = 0;
};

// As large as possible, square in true proportions, at least 50 pixels left
// on the right for the status panel.
PlotArea ComputePlotArea(int maxX, int maxY, uint16_t xAspect, uint16_t yAspect);

// The catalogue loaded at start-up.
struct StartCatalogue {
  std::string fileName = "SOLAR.CVN";  // relative to the current directory
  // The user named the file: its absence is reported, and nothing stands in.
  bool named = false;
  // Read instead when fileName is not there at all (the copy installed with
  // the program); empty for none.
  std::string fallback;
  // The folders of the installed data, whose examples a bare name that is not
  // in the current directory stands for, here and in "Load Bodies".
  std::vector<std::string> dataFolders;
};

void RunMainMenu(const StartCatalogue& start = {});
