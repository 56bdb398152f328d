// The pieces of one simulation screen call: its state, the status panel, the
// plot of the current mode, the key handling and the help screen.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"
#include "sim/simulation.h"

struct SimulationView {
  // The plot area: x 0..width, y 0..height, the centre body drawn at
  // (centreColumn, centreRow).
  uint16_t width = 0, height = 0, centreColumn = 0, centreRow = 0;
  double viewHalfWidthX = 0, viewHalfWidthY = 0;  // km from the centre body to the edges
  double kmPerPixelX = 0, kmPerPixelY = 0;
  uint8_t trailColour = 0, panelTextColour = 0, panelBackColour = 0;
  int16_t graphMode = 0, graphDriver = 0;
  int8_t lastIndex = 0;
  int8_t centreIndex = 0;
  int8_t rescaleTarget = 0;  // the body the lower-case letters chose last
  DisplayMode mode = DisplayMode::Dot;
  bool quit = false;
  // Space stops the animation and starts it again; paused, the bodies are
  // plotted only after a key, which may have cleared the plot or moved the view.
  bool paused = false;
  bool replot = false;
  double dt = 0;            // seconds
  Body* bodies = nullptr;   // slots 0..lastIndex, in step units
  uint8_t mouseBefore = 0;  // what the screen below read of the mouse (WantMouse)
};

// SimulationScreen in its three parts, for a caller that fills the view
// itself: the text screen saved, the bodies in step units, graphics on with
// the panel drawn; one step, plot and key; the bodies back in SI units and the
// text screen restored.
void StartSimulationScreen(SimulationView& view);
void RunSimulationIteration(SimulationView& view);
void EndSimulationScreen(SimulationView& view);

// The mode names of the status panel.
const char* DisplayModeName(DisplayMode mode);

// Fills the panel right of the plot area with the width, the centre body and
// the mode; leaves the plot area as the viewport.
void DrawStatusPanel(const SimulationView& view);
// One plot of every body in the current mode.
void PlotBodies(const SimulationView& view);
// Reads one key (both codes of an extended key), acts on it, and drops
// whatever else was typed meanwhile, without waiting for more.
void HandleSimulationKey(SimulationView& view);
// The key list in text mode until a key is pressed, then graphics mode again
// (a cleared screen).
void ShowHelpScreen(int16_t graphMode);
