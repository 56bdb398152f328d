// One iteration of the simulation screen (gravity step and plot) for the
// shipped catalogue in each display mode, on the headless platform, which
// never paces. With the key poll too, as the loop runs it.
#include <benchmark/benchmark.h>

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

namespace {

// SOLAR.CVN from CORVALEN_SOURCE_DIR, else from the nearest folder up from here.
std::string ShippedCatalogue() {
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
bool StartShippedRun(SimulationView& view, DisplayMode mode, bool drawnTexts) {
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

// Times one iteration (a step, a plot, a whole loop pass) of the shipped run
// in the display mode the benchmark's argument names.
template <typename Iteration>
void TimeShippedRun(benchmark::State& state, Iteration iteration, bool drawnTexts = true) {
  SimulationView view;
  if (!StartShippedRun(view, DisplayMode(state.range(0)), drawnTexts)) {
    state.SkipWithError("SOLAR.CVN not found");
    return;
  }
  for (auto _ : state) iteration(view);
  state.SetLabel(std::string(DisplayModeName(view.mode)) + (drawnTexts ? "" : ", no drawn texts"));
  EndSimulationScreen(view);
}

void BM_StepAndPlot(benchmark::State& state) {
  TimeShippedRun(state, [](SimulationView& view) {
    GravityStep(view.lastIndex, view.bodies);
    PlotBodies(view);
  });
}

// The plotting alone: the bodies stand still, so every call wipes and redraws
// the same marks, as a moving plot does without the step.
void BM_PlotOnly(benchmark::State& state) {
  TimeShippedRun(state, [](SimulationView& view) { PlotBodies(view); });
}

void BM_WholeIteration(benchmark::State& state) {
  TimeShippedRun(state, [](SimulationView& view) { RunSimulationIteration(view); });
}

// The same for a backend that shows only pixels and so keeps no list of the
// texts drawn: what the list costs, above all in Name mode.
void BM_WholeIterationNoDrawnTexts(benchmark::State& state) {
  TimeShippedRun(state, [](SimulationView& view) { RunSimulationIteration(view); }, false);
}

}  // namespace

BENCHMARK(BM_StepAndPlot)->DenseRange(0, 3);
BENCHMARK(BM_PlotOnly)->DenseRange(0, 3);
BENCHMARK(BM_WholeIteration)->DenseRange(0, 3);
BENCHMARK(BM_WholeIterationNoDrawnTexts)->DenseRange(0, 3);
