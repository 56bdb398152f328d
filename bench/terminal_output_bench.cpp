// What the simulation costs a terminal link: the shipped catalogue at the
// starting speed (60 steps a second) in Dot and Trail mode, drawn in sixel,
// the kitty graphics protocol and braille on a pseudo-terminal of 80x25 cells
// of 10x20 pixels (the picture at 640x480) or of 20x40 (at 1280x960), as a
// local terminal would read it; in the view of start-up,
// where the inner planets move a pixel now and then, and zoomed in 16 times
// (PgUp four times), where they cross the plot. Each iteration is one second
// of the run in real time; the counters are the bytes a second written to the
// terminal ("bytes/s"), the frames a second ("frames/s", the images'
// synchronized frames; braille has none), and the CPU the program spends, user
// and system seconds per second of run ("cpu"). The first two seconds (the
// whole picture, the zoom) are left out.
//   ./build/bench/terminal_output_bench
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "pty_child.h"
#include "shipped_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the child tells after each second of its run.
struct Progress {
  double wallSeconds = 0;  // since its start
  double cpuSeconds = 0;   // user and system, since its start
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

const char* const GraphicsSettings[] = {"sixel", "kitty", "braille"};
const char* const ModeNames[] = {"dot", "trail"};
const char* const ViewNames[] = {"start", "zoomed"};

// The child on the pseudo-terminal: the run at its own pace, its progress down
// the pipe once a second until the pipe closes.
[[noreturn]] void RunChild(int progressFd, const char* graphics, DisplayMode mode) {
  setenv("TERM", "xterm-256color", 1);
  setenv("CORVALEN_GRAPHICS", graphics, 1);
  unsetenv("TMUX");
  SimulationView view;
  if (!StartShippedRun(view, mode, true)) _exit(3);
  Backend* terminal = OpenTerminalBackend();
  if (!terminal) _exit(4);
  SetBackend(terminal);
  const Clock::time_point start = Clock::now();
  Clock::time_point nextReport = start + std::chrono::seconds(1);
  for (;;) {
    RunSimulationIteration(view);
    const Clock::time_point now = Clock::now();
    if (now < nextReport) continue;
    nextReport += std::chrono::seconds(1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const Progress progress{std::chrono::duration<double>(now - start).count(),
                            Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
    if (write(progressFd, &progress, sizeof progress) != sizeof progress) break;
  }
  ClosePlatform();
  _exit(0);
}

// Reads the terminal's output as it comes, counting its bytes and frames,
// until the child's next progress report; false after five seconds without one.
bool NextProgress(int master, int progressFd, uint64_t& bytes, uint64_t& frames, std::string& tail,
                  Progress& progress) {
  static const std::string FrameStart = "\x1b[?2026h";
  const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until) {
    pollfd fds[2] = {{master, POLLIN, 0}, {progressFd, POLLIN, 0}};
    if (poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      char buffer[65536];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n < 0) return false;
      bytes += uint64_t(n);
      // A frame's first sequence may be split between two reads.
      tail.append(buffer, size_t(n));
      for (size_t at = tail.find(FrameStart); at != std::string::npos; at = tail.find(FrameStart, at + 1))
        ++frames;
      tail.erase(0, tail.size() > FrameStart.size() ? tail.size() - (FrameStart.size() - 1) : 0);
    }
    if (fds[1].revents & (POLLIN | POLLHUP))
      return read(progressFd, &progress, sizeof progress) == sizeof progress;
  }
  return false;
}

// Argument 0: the graphics setting (sixel, kitty, braille); 1: Dot or Trail;
// 2: the view of start-up or zoomed in; 3: the cell's size, 10x20 times this.
void BM_TerminalOutput(benchmark::State& state) {
  const char* graphics = GraphicsSettings[state.range(0)];
  const DisplayMode mode = DisplayMode(state.range(1));
  const bool zoomed = state.range(2) != 0;
  const int scale = int(state.range(3));
  state.SetLabel(std::string(graphics) + " " + ModeNames[state.range(1)] + " " + ViewNames[state.range(2)] +
                 " " + std::to_string(10 * scale) + "x" + std::to_string(20 * scale));
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  size.ws_xpixel = uint16_t(80 * 10 * scale);
  size.ws_ypixel = uint16_t(25 * 20 * scale);
  PtyChild child;
  if (!StartPtyChild(
          size, [&](int progressFd) { RunChild(progressFd, graphics, mode); }, child))
    return state.SkipWithError("no pseudo-terminal or pipe");
  uint64_t bytes = 0, frames = 0;
  std::string tail;
  Progress last;
  bool running = NextProgress(child.master, child.pipe, bytes, frames, tail, last);
  // The keys go in once the program reads its terminal raw.
  const std::string pageUp = "\x1b[5~";
  for (int i = 0; zoomed && running && i < 4; ++i)
    running = write(child.master, pageUp.data(), pageUp.size()) == ssize_t(pageUp.size());
  running = running && NextProgress(child.master, child.pipe, bytes, frames, tail, last);
  bytes = frames = 0;
  double seconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    Progress now;
    if (!running || !(running = NextProgress(child.master, child.pipe, bytes, frames, tail, now))) {
      state.SkipWithError("the terminal child stopped");
      break;
    }
    state.SetIterationTime(now.wallSeconds - last.wallSeconds);
    seconds += now.wallSeconds - last.wallSeconds;
    cpuSeconds += now.cpuSeconds - last.cpuSeconds;
    last = now;
  }
  if (seconds > 0) {
    state.counters["bytes/s"] = benchmark::Counter(double(bytes) / seconds);
    state.counters["frames/s"] = benchmark::Counter(double(frames) / seconds);
    state.counters["cpu"] = benchmark::Counter(cpuSeconds / seconds);
  }
  StopPtyChild(child);
}

}  // namespace

BENCHMARK(BM_TerminalOutput)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}, {1, 2}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
