#include "platform/title.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// The title both real backends show: the name alone in text mode; in graphics
// mode the speed and a pause; what the program is busy with (a long load)
// before that, and a notice (the window's screenshot message) before anything.
TEST(TitleText, NamesTheProgramAndInGraphicsModeTheSpeedAndAPause) {
  struct Row {
    bool graphics;
    int slowerSteps;  // Ctrl+F11 presses from the default 60 a second; negative: Ctrl+F12
    bool paused;
    const char* notice;
    std::string title;
    const char* activity = "";
  };
  const Row rows[] = {
      {false, 0, false, "", "Corvalen"},
      {true, 0, false, "", "Corvalen - 60 steps/s"},
      {true, 6, false, "", "Corvalen - 1 step/s"},
      {true, 5, false, "", "Corvalen - 2 steps/s"},
      {true, -20, false, "", "Corvalen - unlimited speed"},
      {true, 0, true, "", "Corvalen - 60 steps/s - paused"},
      {true, -20, true, "", "Corvalen - unlimited speed - paused"},
      {false, 0, false, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png"},
      {true, 0, true, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png"},
      {false, 0, false, "", "Corvalen - loading 45 %", "loading 45 %"},
      {true, 0, true, "", "Corvalen - saving 7 %", "saving 7 %"},
      {false, 0, false, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png", "loading 45 %"},
  };
  for (const Row& row : rows) {
    HeadlessStart();
    if (row.graphics) {
      int16_t driver = DetectDriver, mode = 0;
      InitGraph(driver, mode, "");
    }
    for (int i = 0; i < row.slowerSteps; ++i) ChangeSpeed(true);
    for (int i = 0; i > row.slowerSteps; --i) ChangeSpeed(false);
    SetTitleActivity(row.activity);
    SetRunPaused(row.paused);
    EXPECT_EQ(TitleText(row.notice), row.title) << row.title;
  }
  HeadlessStart();
  EXPECT_EQ(TitleText(), "Corvalen") << "a fresh platform is busy with nothing";
}

}  // namespace
