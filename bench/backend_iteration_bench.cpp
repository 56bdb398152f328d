// The simulation at unlimited speed in each real backend, beside the headless
// one, in one run: how many iterations a second each manages on the shipped
// catalogue (the counter "iterations/s"). The real backends look for input at
// most once a millisecond then, so they should come within a few per cent of
// the headless rate. The window uses DISPLAY when set (run under Xvfb or on a
// desktop), else SDL's dummy driver; the terminal runs on a pseudo-terminal in
// a child process, whose screen output this process reads and drops.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"
#include "pty_child.h"
#include "shipped_run.h"

namespace {

// Iterations timed together, so that a clock read per batch costs nothing.
constexpr int Batch = 1000;

void MakeUnlimited() {
  for (int i = 0; i < 40 && IterationsPerSecond() != 0; ++i) ChangeSpeed(false);
}

double TimeBatch(SimulationView& view) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Batch; ++i) RunSimulationIteration(view);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double seconds) {
  state.counters["iterations/s"] = benchmark::Counter(double(state.iterations()) * Batch / seconds);
}

// Times the run at unlimited speed in this process, batch by batch, and ends it.
void TimeFlatOut(benchmark::State& state, SimulationView& view) {
  MakeUnlimited();
  double seconds = 0;
  for (auto _ : state) {
    const double batch = TimeBatch(view);
    state.SetIterationTime(batch);
    seconds += batch;
  }
  Report(state, seconds);
  EndSimulationScreen(view);
}

// The dots mode, as the simulation starts.
constexpr DisplayMode Mode = DisplayMode(0);

// The headless rate with the list of drawn texts (as the terminal keeps it) for
// argument 1, without (as the window) for 0.
void BM_FlatOutHeadless(benchmark::State& state) {
  SimulationView view;
  if (!StartShippedRun(view, Mode, state.range(0) != 0)) return state.SkipWithError("SOLAR.CVN not found");
  TimeFlatOut(state, view);
}

void BM_FlatOutWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SimulationView view;
  if (!StartShippedRun(view, Mode, false)) return state.SkipWithError("SOLAR.CVN not found");
  Backend* window = OpenWindowBackendForTesting(1280, 960);
  if (!window) return state.SkipWithError("no window");
  SetBackend(window);
  state.SetLabel(SDL_GetCurrentVideoDriver());
  TimeFlatOut(state, view);
  window->Shutdown();
  HeadlessStart();
}

// The child on the pseudo-terminal: batch times down the pipe until it closes.
[[noreturn]] void RunTerminalChild(int timesFd) {
  setenv("TERM", "xterm-256color", 0);
  SimulationView view;
  if (!StartShippedRun(view, Mode, true)) _exit(3);
  Backend* terminal = OpenTerminalBackend();
  if (!terminal) _exit(4);
  SetBackend(terminal);
  MakeUnlimited();
  for (;;) {
    const double batch = TimeBatch(view);
    if (write(timesFd, &batch, sizeof batch) != sizeof batch) break;
  }
  ClosePlatform();
  _exit(0);
}

// The next batch time from the child, reading its screen meanwhile (a full
// pseudo-terminal would stop it); negative after ten seconds without one.
double NextBatchTime(int master, int times) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    pollfd fds[2] = {{master, POLLIN, 0}, {times, POLLIN, 0}};
    if (poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      char drop[65536];
      if (read(master, drop, sizeof drop) < 0) return -1;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      double batch = 0;
      return read(times, &batch, sizeof batch) == sizeof batch ? batch : -1;
    }
  }
  return -1;
}

void BM_FlatOutTerminal(benchmark::State& state) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  PtyChild child;
  if (!StartPtyChild(size, RunTerminalChild, child)) return state.SkipWithError("no pseudo-terminal or pipe");
  double seconds = 0;
  for (auto _ : state) {
    const double batch = NextBatchTime(child.master, child.pipe);
    if (batch < 0) {
      state.SkipWithError("the terminal child stopped");
      break;
    }
    state.SetIterationTime(batch);
    seconds += batch;
  }
  if (seconds > 0) Report(state, seconds);
  StopPtyChild(child);
}

}  // namespace

BENCHMARK(BM_FlatOutHeadless)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatOutWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatOutTerminal)->UseManualTime()->Unit(benchmark::kMicrosecond);
