// The shipped catalogue's simulation set up as the program sets it up, for the
// benchmarks that time its iterations.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "catalogue/body_file.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "sim/gravity.h"
#include "sim/simulation.h"
#include "sim/simulation_screen.h"
#include "sim/view_width.h"
#include "textui/text_windows.h"

// SOLAR.CVN from CORVALEN_SOURCE_DIR, else from the nearest folder up from here.
inline std::string ShippedCatalogue() {
  if (const char* root = std::getenv("CORVALEN_SOURCE_DIR")) return std::string(root) + "/SOLAR.CVN";
  for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "SOLAR.CVN")) return (dir / "SOLAR.CVN").string();
    if (dir == dir.root_path()) break;
  }
  return "SOLAR.CVN";
}

// The screen as the program sets it up on VGA, in the view of start-up.
// The headless backend keeps the list of drawn texts as the terminal needs it,
// unless drawnTexts is false (as for the window).
inline bool StartShippedRun(SimulationView& view, DisplayMode mode, bool drawnTexts) {
  HeadlessStart({.drawnTexts = drawnTexts, .idlePollLimit = std::numeric_limits<uint64_t>::max()});
  InitTextWindows();
  int16_t driver = DetectDriver, graphMode = 0;
  InitGraph(driver, graphMode, "");
  BodyList list = nullptr;
  if (LoadBodies(ShippedCatalogue(), list).status != LoadStatus::Loaded) return false;
  BodyNode* centreNode = nullptr;
  ResetView(list, centreNode, view.viewHalfWidthX, view.viewHalfWidthY);
  RewindList(list);
  int count = 0;
  for (BodyList node = list; node != nullptr && count < MaxSimBodies; node = node->next) {
    if (node->body->enabled) SimBodies[count++] = *node->body;
  }
  ReleaseList(list);
  view.width = view.height = 479;
  view.centreColumn = view.centreRow = 239;
  view.trailColour = 8, view.panelTextColour = 8, view.panelBackColour = 7;
  view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
  view.dt = 86400;
  view.lastIndex = int8_t(count - 1);
  view.bodies = SimBodies;
  StartSimulationScreen(view);
  view.mode = mode;
  return true;
}
