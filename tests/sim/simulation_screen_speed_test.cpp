// The simulation's keys against the clock: at every animation speed a key
// typed while the loop waits for its next step acts, the next one too, and Esc
// ends the run at once. The clock is the test's own, moved on by the waits of
// a backend that types keys at set moments; nothing sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/backend.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "sim/sim_screen_fixture.h"
#include "sim/simulation_screen.h"

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

PacingClock::time_point fakeNow;
PacingClock::time_point FakeNow() { return fakeNow; }

struct TypedKey {
  milliseconds at;  // after the backend was put in place
  uint8_t code;
};

// Types its keys when the clock reaches them. A wait moves the clock on to its
// timeout or to the next key, whichever comes first; a look without a wait
// costs a little time, as the program's work between looks does.
class TypistBackend : public Backend {
 public:
  explicit TypistBackend(std::vector<TypedKey> keys) : keys(std::move(keys)), start(fakeNow) {}
  void Present() override {}
  void WaitForInput(int timeoutMs) override {
    auto until = fakeNow + (timeoutMs > 0 ? milliseconds(timeoutMs) : PacingClock::duration(50us));
    if (next < keys.size() && start + keys[next].at < until) until = std::max(fakeNow, start + keys[next].at);
    fakeNow = until;
    while (next < keys.size() && start + keys[next].at <= fakeNow) DeliverKey(keys[next++].code);
    // A run that has used up its keys and still goes on would go on for ever.
    if (next == keys.size() && fakeNow - start > 10s) throw std::runtime_error("the run outlived its last key");
  }
  milliseconds Elapsed() const { return std::chrono::duration_cast<milliseconds>(fakeNow - start); }

 private:
  std::vector<TypedKey> keys;
  size_t next = 0;
  PacingClock::time_point start;
};

struct SpeedRow {
  int stepsPerSecond;  // 0: unlimited
  int speedKeys;       // Ctrl+F11 (negative) or Ctrl+F12 presses from the 60 of start-up
};

TEST(SimulationScreenSpeed, EveryKeyActsAndEscEndsAtOnceAtEverySpeed) {
  const SpeedRow rows[] = {{1, -6}, {4, -4}, {60, 0}, {0, 7}};
  // The second Enter and Esc come while the step after the first Enter waits
  // for its turn, well inside one period at the slow speeds.
  const std::vector<TypedKey> keys = {{510ms, KeyEnter}, {610ms, KeyEnter}, {710ms, KeyEsc}};
  for (const SpeedRow& row : rows) {
    SCOPED_TRACE(row.stepsPerSecond);
    StartGraphics();
    fakeNow = PacingClock::time_point(1h);
    SetPacingClock(FakeNow);
    TypistBackend typist(keys);
    SetBackend(&typist);
    for (int i = 0; i < std::abs(row.speedKeys); ++i) ChangeSpeed(row.speedKeys < 0);
    ASSERT_EQ(IterationsPerSecond(), row.stepsPerSecond);

    std::vector<Body> bodies = {NamedBody("Sun", 0, 0), NamedBody("Probe", 1e4, 0)};
    SimulationView view;
    view.width = PlotWidth, view.height = PlotHeight;
    view.centreColumn = PlotWidth / 2, view.centreRow = PlotHeight / 2;
    view.viewHalfWidthX = 50, view.viewHalfWidthY = 40;
    view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
    view.lastIndex = 1;
    view.dt = 1;
    view.bodies = bodies.data();
    StartSimulationScreen(view);
    try {
      while (!view.quit) RunSimulationIteration(view);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << e.what() << ", in mode " << DisplayModeName(view.mode);
    }
    EndSimulationScreen(view);
    EXPECT_EQ(view.mode, DisplayMode::Circle) << "both Enters acted";
    EXPECT_LT(typist.Elapsed(), 710ms + 100ms) << "Esc ended the run within a tenth of a second";

    SetBackend(nullptr);
    SetPacingClock(nullptr);
  }
}

}  // namespace
