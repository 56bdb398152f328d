// One iteration of the simulation screen (gravity step and plot) for the
// shipped catalogue in each display mode, on the headless platform, which
// never paces. With the key poll too, as the loop runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "shipped_run.h"
#include "sim/gravity.h"
#include "sim/simulation.h"
#include "sim/simulation_screen.h"

namespace {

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
  TimeShippedRun(
      state, [](SimulationView& view) { RunSimulationIteration(view); }, false);
}

}  // namespace

BENCHMARK(BM_StepAndPlot)->DenseRange(0, 3);
BENCHMARK(BM_PlotOnly)->DenseRange(0, 3);
BENCHMARK(BM_WholeIteration)->DenseRange(0, 3);
BENCHMARK(BM_WholeIterationNoDrawnTexts)->DenseRange(0, 3);
