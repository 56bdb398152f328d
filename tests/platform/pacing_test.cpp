#include "platform/pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

// A paced backend that records what the core asks of it. Its waits sleep for
// real (briefly) so the core's clock moves as with a real backend.
class RecordingBackend : public Backend {
 public:
  void Present() override { ++presents; }
  void WaitForInput(int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (keyAfterWaits > 0 && int(waits.size()) == keyAfterWaits) PushKey('k');
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 5)));
  }
  void SpeedChanged(int iterationsPerSecond) override { speeds.push_back(iterationsPerSecond); }
  int MaxPresentsPerSecond() const override { return presentRate; }
  void Shutdown() override { std::fputs("backend shut down\n", stderr); }

  int presents = 0;
  std::vector<int> waits;
  std::vector<int> speeds;
  int keyAfterWaits = 0;
  int presentRate = 1000;
};

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessStart();  // a clean platform, then our own backend in its place
    SetBackend(&backend);
  }
  void TearDown() override { SetBackend(nullptr); }
  void EnterGraphics() {
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
  }
  RecordingBackend backend;
};

TEST_F(PacingTest, ATextModePollPresentsChangesAndWaitsAMoment) {
  WriteText("hello");
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.presents, 1);
  EXPECT_EQ(backend.waits, (std::vector<int>{0, 1}));
  // Nothing changed: nothing to present again.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.presents, 1);
}

// The idle waits of text-mode polls: every poll's own look (0) left out.
std::vector<int> IdleWaits(const std::vector<int>& waits) {
  std::vector<int> idle;
  for (int w : waits)
    if (w > 0) idle.push_back(w);
  return idle;
}

TEST_F(PacingTest, AWaitForTheUserSleepsLongerOnceItGoesOnAndAKeyShortensItAgain) {
  // The field editor polls until a key comes; at a millisecond a poll that
  // costs measurable CPU, while a key ends any wait at once anyway.
  // Exactly 64 polls wait a millisecond, then each waits 20 ms, still well
  // inside a cursor blink.
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(KeyPressed());
  std::vector<int> expected(64, 1);
  expected.resize(100, 20);
  EXPECT_EQ(IdleWaits(backend.waits), expected);
  PushKey('k');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'k');
  backend.waits.clear();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(IdleWaits(backend.waits), (std::vector<int>{1}));
}

TEST_F(PacingTest, WritesThroughAKeptPagePointerAreStillPresented) {
  uint8_t* page = TextPage();  // kept, as the text-window layer keeps it
  EXPECT_FALSE(KeyPressed());
  ASSERT_EQ(backend.presents, 1);
  page[0] = 'Z';
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.presents, 2);
}

TEST_F(PacingTest, AWaitingKeyAnswersWithoutTouchingTheBackend) {
  PushKey('a');
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(KeyPressed());
  EXPECT_TRUE(backend.waits.empty());
  EXPECT_EQ(backend.presents, 0);
}

TEST_F(PacingTest, GraphicsIterationsWaitForTheirSlotAtTheBudget) {
  EnterGraphics();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(KeyPressed());
  int slotWaits = 0;
  for (int w : backend.waits) {
    if (w == 0) continue;
    ++slotWaits;
    EXPECT_LE(w, 17);  // never longer than one iteration at 60 a second
  }
  EXPECT_GT(slotWaits, 0);
  EXPECT_GE(backend.presents, 1);
}

TEST_F(PacingTest, UnlimitedSpeedNeverWaits) {
  for (int i = 0; i < 20; ++i) ChangeSpeed(false);
  ASSERT_EQ(IterationsPerSecond(), 0);
  EXPECT_EQ(backend.speeds.back(), 0);
  EnterGraphics();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(KeyPressed());
  for (int w : backend.waits) EXPECT_EQ(w, 0);
}

// A backend that draws only when it gets its turn takes every changed screen;
// a rated one gets at most its rate, however fast the program goes.
TEST_F(PacingTest, ABackendWithoutAPresentRateGetsEveryChangedScreen) {
  for (int i = 0; i < 20; ++i) ChangeSpeed(false);
  EnterGraphics();
  for (const int rate : {0, 1}) {
    backend.presentRate = rate;
    backend.presents = 0;
    for (int i = 0; i < 50; ++i) {
      PutPixel(i, 0, 15);
      ASSERT_FALSE(KeyPressed());
    }
    if (rate == 0) EXPECT_EQ(backend.presents, 50);
    else EXPECT_LE(backend.presents, 1);
  }
}

TEST_F(PacingTest, AKeyArrivingDuringTheSlotEndsTheWait) {
  ChangeSpeed(true);
  while (IterationsPerSecond() > 1) ChangeSpeed(true);  // one iteration a second
  EnterGraphics();
  backend.keyAfterWaits = 3;
  EXPECT_TRUE(KeyPressed());
  // The poll's own look, then two waits in the slot: the third brought the key
  // and the slot's remaining second was not waited out.
  EXPECT_EQ(backend.waits.size(), 3u);
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(PacingTest, ReadKeyPresentsAndWaitsUntilAKeyArrives) {
  WriteText("prompt");
  backend.keyAfterWaits = 4;
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(backend.presents, 1);
  EXPECT_EQ(backend.waits.size(), 4u);
  for (int w : backend.waits) EXPECT_GT(w, 0);
}

TEST_F(PacingTest, TerminationWithoutAHandlerShutsTheBackendDownAndExitsZero) {
  EXPECT_EXIT(
      {
        RequestTermination();
        KeyPressed();
      },
      ::testing::ExitedWithCode(0), "backend shut down");
}

// A paced backend on a clock of the test's own: a wait moves the clock on by
// exactly its timeout, and the program's work between polls is a step the test
// takes, so the schedule is checked to the millisecond without sleeping.
PacingClock::time_point fakeNow;
PacingClock::time_point FakeNow() { return fakeNow; }

class FakeClockBackend : public Backend {
 public:
  void Present() override { ++presents; }
  // A flood of keys, one every keyEveryMs until floodEndMs (counted from the
  // clock's start): each one ends the wait it falls into, as typed input does.
  void WaitForInput(int timeoutMs) override {
    const auto end = fakeNow + std::chrono::milliseconds(timeoutMs);
    // Ctrl+F12 at speedUpAtMs, which the backend hands on as it comes.
    if (speedUpAtMs >= 0 && At(speedUpAtMs) <= end) {
      const auto press = std::max(At(speedUpAtMs), fakeNow);
      waitedMs += int(std::chrono::duration_cast<std::chrono::milliseconds>(press - fakeNow).count());
      fakeNow = press;
      speedUpAtMs = -1;
      ChangeSpeed(false);
      return;
    }
    if (nextKeyMs < floodEndMs && At(nextKeyMs) <= end) {
      const auto key = std::max(At(nextKeyMs), fakeNow);
      waitedMs += int(std::chrono::duration_cast<std::chrono::milliseconds>(key - fakeNow).count());
      fakeNow = key;
      nextKeyMs += keyEveryMs;
      PushKey('k');
      return;
    }
    fakeNow = end;
    waitedMs += timeoutMs;
  }
  static PacingClock::time_point At(long ms) {
    return PacingClock::time_point(std::chrono::hours(1)) + std::chrono::milliseconds(ms);
  }
  int MaxPresentsPerSecond() const override { return 50; }

  int presents = 0;
  int waitedMs = 0;
  long nextKeyMs = 0, keyEveryMs = 0, floodEndMs = 0;
  long speedUpAtMs = -1;
};

class FakeClockPacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeNow = PacingClock::time_point(std::chrono::hours(1));
    SetPacingClock(FakeNow);
    HeadlessStart();
    SetBackend(&backend);
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
  }
  void TearDown() override {
    SetBackend(nullptr);
    SetPacingClock(nullptr);
  }
  // One animation iteration: the poll that found no key, and how long it
  // waited for its slot.
  int Iteration() {
    backend.waitedMs = 0;
    EXPECT_FALSE(KeyPressed());
    return backend.waitedMs;
  }
  void Work(int ms) { fakeNow += std::chrono::milliseconds(ms); }
  FakeClockBackend backend;
};

TEST_F(FakeClockPacingTest, AStallOfMoreThanAQuarterSecondRestartsTheScheduleInsteadOfRacing) {
  // At 8 iterations a second a slot is 125 ms. Behind by up to 250 ms the
  // missed slots are run at once to catch up; further behind, the schedule
  // starts afresh from now.
  struct Row {
    int stallMs;
    std::vector<int> slotWaitsAfter;
  };
  // clang-format off
  const Row rows[] = {
      {0, {125, 125}},
      {50, {75, 125}},
      {240, {0, 10, 125}},
      {250, {0, 0, 125}},
      {251, {125, 125}},
      {5000, {125, 125}},
  };
  // clang-format on
  while (IterationsPerSecond() > 8) ChangeSpeed(true);
  ASSERT_EQ(IterationsPerSecond(), 8);
  for (const Row& row : rows) {
    SCOPED_TRACE("stall of " + std::to_string(row.stallMs) + " ms");
    for (int i = 0; i < 3; ++i) Iteration();  // on the schedule again
    ASSERT_EQ(Iteration(), 125);
    Work(row.stallMs);
    std::vector<int> waits;
    for (size_t i = 0; i < row.slotWaitsAfter.size(); ++i) waits.push_back(Iteration());
    EXPECT_EQ(waits, row.slotWaitsAfter);
  }
}

long MsSinceStart() {
  return long(
      std::chrono::duration_cast<std::chrono::milliseconds>(fakeNow - FakeClockBackend::At(0)).count());
}

TEST_F(FakeClockPacingTest, ASpeedChangeDuringASlotEndsItsWait) {
  // At one iteration a second, Ctrl+F12 200 ms into a slot must not leave the
  // user waiting out the old second: the wait ends, and the next slot is the
  // new budget's half second.
  while (IterationsPerSecond() > 1) ChangeSpeed(true);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Iteration(), 1000);
  backend.speedUpAtMs = MsSinceStart() + 200;
  EXPECT_EQ(Iteration(), 200);
  EXPECT_EQ(IterationsPerSecond(), 2);
  EXPECT_EQ(Iteration(), 500);
}

TEST_F(FakeClockPacingTest, AKeyFloodLeavesNoWaitBehind) {
  // A held key that does nothing: each key cuts a wait for a slot short, and
  // the simulation takes it and drops what else came, as its loop does.
  // After the flood the slots are one period apart again, not delayed by the
  // sum of the slots the keys cut short.
  struct Row {
    int iterationsPerSecond;
    int keyEveryMs;
    int floodMs;
  };
  const Row rows[] = {{4, 30, 10'000}, {15, 30, 10'000}, {60, 2, 5'000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.iterationsPerSecond) + " a second, a key every " +
                 std::to_string(row.keyEveryMs) + " ms");
    while (IterationsPerSecond() > row.iterationsPerSecond) ChangeSpeed(true);
    while (IterationsPerSecond() < row.iterationsPerSecond) ChangeSpeed(false);
    ASSERT_EQ(IterationsPerSecond(), row.iterationsPerSecond);
    const int periodMs = (1000 + row.iterationsPerSecond - 1) / row.iterationsPerSecond;
    for (int i = 0; i < 3; ++i) Iteration();
    backend.keyEveryMs = row.keyEveryMs;
    backend.nextKeyMs = MsSinceStart() + row.keyEveryMs;
    backend.floodEndMs = MsSinceStart() + row.floodMs;
    int keys = 0;
    while (MsSinceStart() < backend.floodEndMs) {
      Work(1);  // the gravity step and the plot
      if (!KeyPressed()) continue;
      ReadKey();
      ++keys;
      DropTypedKeys();
    }
    ASSERT_GE(keys, row.floodMs / row.keyEveryMs - 1);
    // The last wait, after the last key, is at most the slot that key cut.
    EXPECT_LE(MsSinceStart() - backend.floodEndMs, periodMs + 1);
    Work(1);
    EXPECT_LE(Iteration(), periodMs);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Iteration(), periodMs, 1);
  }
}

TEST_F(FakeClockPacingTest, PresentsMadeAtOnceHoldNoLaterPresentBack) {
  // A program that reads keys from a full buffer presents at once each time,
  // thousands of times a frame; the next paced present is still due within a
  // frame period (20 ms at 50 a second).
  RestoreCrtMode();
  for (int i = 0; i < 6000; ++i) {
    WriteText("x");
    PresentNow();
  }
  const int before = backend.presents;
  ASSERT_EQ(before, 6000);
  Work(20);
  WriteText("echo");
  PresentIfDue();
  EXPECT_EQ(backend.presents, before + 1);
}

TEST_F(FakeClockPacingTest, PresentsKeepToTheBackendsRateAndAPauseBanksNoFrames) {
  for (int i = 0; i < 20; ++i) ChangeSpeed(false);
  ASSERT_EQ(IterationsPerSecond(), 0);
  // Every iteration changes the screen and takes a millisecond: the backend
  // wants 50 frames a second, so one iteration in twenty is presented.
  auto run = [&](int iterations) {
    backend.presents = 0;
    for (int i = 0; i < iterations; ++i) {
      PutPixel(i % 100, 0, uint16_t(1 + i % 15));
      EXPECT_EQ(Iteration(), 0);
      Work(1);
    }
    return backend.presents;
  };
  EXPECT_EQ(run(1000), 50);
  // A second with nothing new to show: afterwards the rate is the same, not a
  // burst of the frames the pause did not use.
  Work(1000);
  EXPECT_EQ(run(100), 5);
  EXPECT_EQ(run(1000), 50);
}

TEST(HeadlessPacingTest, HeadlessIterationsAreNeverDelayed) {
  HeadlessStart();
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  HeadlessKey(KeyEsc, 5000);
  int polls = 0;
  while (!KeyPressed()) ++polls;
  EXPECT_EQ(polls, 5000);
  EXPECT_EQ(ReadKey(), KeyEsc);
}

}  // namespace
