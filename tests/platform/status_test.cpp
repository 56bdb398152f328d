#include "platform/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "support/graphics_mode.h"

namespace {

// The state line every backend shows, and the title made of it: nothing in
// text mode at rest; in graphics mode the speed and a pause; what the program
// is busy with (a long load) before that, a notice (a screenshot's name)
// before anything; lasting marks after all of it.
TEST(StatusLine, SaysTheNoticeOrTheActivityOrTheSpeedAndPauseThenTheMarks) {
  struct Row {
    bool graphics;
    int slowerSteps;  // Ctrl+F11 presses from the default 60 a second; negative: Ctrl+F12
    bool paused;
    const char* notice;
    std::string title;
    const char* activity = "";
    std::vector<const char*> marks = {};
    std::string lineWithoutSpeed = "-";  // "-": the line less its first " - "-separated speed
  };
  // clang-format off
  const Row rows[] = {
      {false, 0, false, "", "Corvalen", "", {}, ""},
      {true, 0, false, "", "Corvalen - 60 steps/s", "", {}, ""},
      {true, 6, false, "", "Corvalen - 1 step/s"},
      {true, 5, false, "", "Corvalen - 2 steps/s"},
      {true, -20, false, "", "Corvalen - unlimited speed", "", {}, ""},
      {true, 0, true, "", "Corvalen - 60 steps/s - paused", "", {}, "paused"},
      {true, -20, true, "", "Corvalen - unlimited speed - paused", "", {}, "paused"},
      {false, 0, false, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png"},
      {true, 0, true, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png", "", {},
       "saved corvalen-001.png"},
      {false, 0, false, "", "Corvalen - loading 45 %", "loading 45 %"},
      {true, 0, true, "", "Corvalen - saving 7 %", "saving 7 %", {}, "saving 7 %"},
      {false, 0, false, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png", "loading 45 %"},
      {false, 0, false, "", "Corvalen - recording", "", {"recording"}, "recording"},
      {true, 0, true, "", "Corvalen - 60 steps/s - paused - recording - b", "", {"recording", "b", "recording"},
       "paused - recording - b"},
      {true, 0, false, "saved corvalen-002.png", "Corvalen - saved corvalen-002.png - recording", "",
       {"recording"}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    if (row.graphics) EnterGraphics();
    else HeadlessStart();
    for (int i = 0; i < row.slowerSteps; ++i) ChangeSpeed(true);
    for (int i = 0; i > row.slowerSteps; --i) ChangeSpeed(false);
    SetStatusActivity(row.activity);
    SetRunPaused(row.paused);
    if (*row.notice) ShowNotice(row.notice);
    for (const char* mark : row.marks) SetStatusMark(mark, true);
    EXPECT_EQ(TitleText(), row.title);
    if (row.lineWithoutSpeed != "-") {
      EXPECT_EQ(StatusLine(false), row.lineWithoutSpeed);
    }
  }
  HeadlessStart();
  EXPECT_EQ(TitleText(), "Corvalen") << "a fresh platform is busy with nothing";
}

TEST(StatusLine, AMarkGoesWhenClearedAndOnlyThen) {
  HeadlessStart();
  SetStatusMark("recording", true);
  SetStatusMark("b", true);
  SetStatusMark("nothing set", false);
  EXPECT_EQ(StatusLine(), "recording - b");
  SetStatusMark("recording", false);
  EXPECT_EQ(StatusLine(), "b");
  SetStatusMark("b", false);
  EXPECT_EQ(StatusLine(), "");
}

// A backend whose waits take the time asked for, on a clock of the test's,
// and that shows a notice from inside its first wait, as a screenshot key
// does; once the notice is gone, the next wait brings a key.
PacingClock::time_point fakeNow;
PacingClock::time_point FakeNow() { return fakeNow; }

class NoticeBackend : public Backend {
 public:
  void Present() override {}
  void WaitForInput(int timeoutMs) override {
    // Input ends a wait at once.
    if (++waits == 1) ShowNotice("saved corvalen-001.png");
    else if (CurrentNotice().empty()) PushKey('k');
    else if (timeoutMs > 0) fakeNow += std::chrono::milliseconds(timeoutMs);
  }
  void StatusChanged() override { titles.push_back(TitleText()); }
  int waits = 0;
  std::vector<std::string> titles;
};

// The notice lasts three seconds from the wait it was shown in, on the core's
// clock, whichever backend shows it; the wait that would outlast it is cut,
// so that the title comes back on time while the program polls or waits for
// a key (in text mode and in an animation at one step a second).
TEST(StatusNotice, LastsThreeSecondsFromItsWaitAndCutsTheWaitThatOutlastsIt) {
  for (const bool graphics : {false, true}) {
    for (const bool polling : {true, false}) {
      SCOPED_TRACE(std::string(graphics ? "graphics" : "text") +
                   (polling ? ", polling" : ", waiting for a key"));
      if (graphics) EnterGraphics();
      else HeadlessStart();
      for (int i = 0; graphics && i < 6; ++i) ChangeSpeed(true);  // one step a second
      NoticeBackend backend;
      SetBackend(&backend);
      SetPacingClock(FakeNow);
      const auto start = fakeNow;
      if (polling) {
        while (!KeyPressed() && fakeNow - start < std::chrono::seconds(10)) {}
      } else {
        EXPECT_EQ(ReadKey(), 'k');
      }
      EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(fakeNow - start), NoticeTime);
      const std::string plain = graphics ? "Corvalen - 1 step/s" : "Corvalen";
      EXPECT_EQ(backend.titles, (std::vector<std::string>{"Corvalen - saved corvalen-001.png", plain}));
      SetPacingClock(nullptr);
      SetBackend(nullptr);
    }
  }
  HeadlessStart();
}

TEST(StatusNotice, AWaitIsCutToWhatIsLeftOfTheNotice) {
  HeadlessStart();
  const auto start = PacingClock::time_point() + std::chrono::hours(1);
  ShowNotice("saved corvalen-001.png");
  EXPECT_EQ(StatusWaitMs(start, 250), 250) << "its time has not started";
  TickStatus(start);
  const auto later = start + std::chrono::milliseconds(2900);
  struct Row {
    int timeoutMs, expected;
  } rows[] = {{250, 100}, {40, 40}, {0, 0}, {-1, 100}};
  for (const Row& row : rows) EXPECT_EQ(StatusWaitMs(later, row.timeoutMs), row.expected) << row.timeoutMs;
  TickStatus(later);
  EXPECT_EQ(CurrentNotice(), "saved corvalen-001.png");
  TickStatus(start + NoticeTime);
  EXPECT_EQ(CurrentNotice(), "");
  EXPECT_EQ(StatusWaitMs(start + NoticeTime, 250), 250);
}

}  // namespace
