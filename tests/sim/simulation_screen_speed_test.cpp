// The simulation's keys against the clock: at every animation speed a key
// typed while the loop waits for its next step acts, the next one too, and Esc
// ends the run at once. The clock is the test's own, moved on by the waits of
// a backend that types keys at set moments; nothing sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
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
    if (next == keys.size() && fakeNow - start > 10s)
      throw std::runtime_error("the run outlived its last key");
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

// Ctrl+F11 (negative) or Ctrl+F12 presses from the 60 of start-up to the speed.
void SetSpeed(int stepsPerSecond) {
  while (IterationsPerSecond() != 0 && IterationsPerSecond() > stepsPerSecond) ChangeSpeed(true);
  while (IterationsPerSecond() != stepsPerSecond) ChangeSpeed(false);
}

// One body alone at the centre, moving one kilometre a step: its x in km
// after the run counts the steps taken.
struct LoneProbe {
  std::vector<Body> bodies = {NamedBody("Probe", 0, 0)};
  SimulationView view;
  LoneProbe() {
    bodies[0].vx = 1000;  // m/s, with dt 1 s
    view.width = PlotWidth, view.height = PlotHeight;
    view.centreColumn = PlotWidth / 2, view.centreRow = PlotHeight / 2;
    view.viewHalfWidthX = 50, view.viewHalfWidthY = 40;
    view.graphMode = VgaHiMode, view.graphDriver = VgaDriver;
    view.panelTextColour = 15, view.panelBackColour = 7;
    view.lastIndex = 0;
    view.dt = 1;
    view.bodies = bodies.data();
  }
  double StepsTaken() const { return bodies[0].x / 1000; }
};

TEST(SimulationScreenSpeed, TypingNeverChangesTheChosenSpeed) {
  // 50 keys in 5 s: each is handled and shown at once, but no step comes
  // before its slot. The first step is at once, so 5 s hold 5 or 6 slots at
  // 1 a second.
  struct Row {
    int stepsPerSecond;
    double fewestSteps, mostSteps;
  };
  const Row rows[] = {{1, 5, 6}, {4, 20, 21}, {60, 300, 301}};
  std::vector<TypedKey> keys;
  for (int i = 0; i < 50; ++i) keys.push_back({milliseconds(50 + 100 * i), KeyEnter});
  keys.push_back({5000ms, KeyEsc});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.stepsPerSecond) + " steps a second");
    StartGraphics();
    fakeNow = PacingClock::time_point(1h);
    SetPacingClock(FakeNow);
    TypistBackend typist(keys);
    SetBackend(&typist);
    SetSpeed(row.stepsPerSecond);
    LoneProbe probe;
    StartSimulationScreen(probe.view);
    while (!probe.view.quit) RunSimulationIteration(probe.view);
    EXPECT_EQ(probe.view.mode, DisplayMode::Circle) << "all 50 Enters acted";
    EndSimulationScreen(probe.view);
    EXPECT_GE(probe.StepsTaken(), row.fewestSteps);
    EXPECT_LE(probe.StepsTaken(), row.mostSteps);
    EXPECT_LT(typist.Elapsed(), 5100ms);
    SetBackend(nullptr);
    SetPacingClock(nullptr);
  }
}

// Presents 30 frames a second at most and records when each came and what it
// showed; types one key 5 ms after the first present once armed.
class FrameBackend : public Backend {
 public:
  struct Shown {
    PacingClock::time_point at;
    bool graphics;
    std::vector<std::string> panel;
  };
  void Present() override {
    shown.push_back({fakeNow, InGraphicsMode(), PanelTexts()});
    if (armed && !keyAt) keyAt = fakeNow + 5ms;
  }
  void WaitForInput(int timeoutMs) override {
    auto until = fakeNow + (timeoutMs > 0 ? milliseconds(timeoutMs) : PacingClock::duration(50us));
    if (keyAt && *keyAt < until) until = std::max(fakeNow, *keyAt);
    fakeNow = until;
    if (keyAt && *keyAt <= fakeNow) {
      DeliverKey(key);
      keyTypedAt = *keyAt;
      keyAt.reset();
      armed = false;
    }
  }
  int MaxPresentsPerSecond() const override { return 30; }
  bool WantsDrawnTexts() const override { return true; }
  void TypeAfterNextPresent(uint8_t code) {
    key = code;
    armed = true;
  }

  std::vector<Shown> shown;
  std::optional<PacingClock::time_point> keyAt, keyTypedAt;

 private:
  bool armed = false;
  uint8_t key = 0;
};

TEST(SimulationScreenSpeed, AKeysEffectIsPresentedWithinAFrameAtEverySpeed) {
  // The key comes 5 ms after a present, inside the frame that present began:
  // its effect is presented when that frame ends, not at the next step's slot.
  enum class Case { Running, Paused, HelpClosing };
  struct Row {
    int stepsPerSecond;
    Case when;
  };
  const Row rows[] = {{1, Case::Running},  {1, Case::Paused},  {1, Case::HelpClosing},
                      {4, Case::Running},  {4, Case::Paused},  {4, Case::HelpClosing},
                      {60, Case::Running}, {60, Case::Paused}, {60, Case::HelpClosing}};
  const char* const names[] = {"running", "paused", "closing the help screen"};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.stepsPerSecond) + " steps a second, " + names[int(row.when)]);
    StartGraphics();
    fakeNow = PacingClock::time_point(1h);
    SetPacingClock(FakeNow);
    FrameBackend frames;
    SetBackend(&frames);
    SetSpeed(row.stepsPerSecond);
    LoneProbe probe;
    StartSimulationScreen(probe.view);
    auto runFor = [&](PacingClock::duration time) {
      for (const auto until = fakeNow + time; fakeNow < until;) RunSimulationIteration(probe.view);
    };
    runFor(1500ms);  // the schedule under way
    // The key follows the present of the pause, or of the help screen. Enter
    // shows the next mode's name on the panel; any key closes the help.
    if (row.when == Case::Paused) DeliverKey(' ');
    if (row.when == Case::HelpClosing) DeliverKey('*');
    frames.TypeAfterNextPresent(row.when == Case::HelpClosing ? 'x' : KeyEnter);
    runFor(3s);
    EXPECT_EQ(probe.view.paused, row.when == Case::Paused);
    ASSERT_TRUE(frames.keyTypedAt);
    const auto shown = std::find_if(frames.shown.begin(), frames.shown.end(),
                                    [&](const FrameBackend::Shown& s) { return s.at > *frames.keyTypedAt; });
    ASSERT_NE(shown, frames.shown.end());
    EXPECT_LE(shown->at - *frames.keyTypedAt, 35ms);
    EXPECT_TRUE(shown->graphics);
    if (row.when != Case::HelpClosing) {
      EXPECT_NE(std::find(shown->panel.begin(), shown->panel.end(), "Trail"), shown->panel.end());
    }
    EndSimulationScreen(probe.view);
    SetBackend(nullptr);
    SetPacingClock(nullptr);
  }
}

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
