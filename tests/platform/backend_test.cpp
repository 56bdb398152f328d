#include "platform/backend.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

TEST(ProgramTitle, NamesTheProgramThenWhatItIsBusyWithOrTheSpeed) {
  struct Row {
    const char* activity;
    bool graphics;
    int slowerSteps;  // from 60 a second; -1: unlimited
    const char* title;
  };
  const Row rows[] = {
      {"", false, 0, "Corvalen"},
      {"loading 45 %", false, 0, "Corvalen - loading 45 %"},
      {"", true, 0, "Corvalen - 60 steps/s"},
      {"", true, 3, "Corvalen - 8 steps/s"},
      {"", true, -1, "Corvalen - unlimited speed"},
      {"saving 7 %", true, 0, "Corvalen - saving 7 %"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    HeadlessStart();
    if (row.graphics) {
      int16_t driver = DetectDriver, mode = 0;
      InitGraph(driver, mode, "");
    }
    if (row.slowerSteps < 0) {
      while (IterationsPerSecond() != 0) ChangeSpeed(false);
    }
    for (int i = 0; i < row.slowerSteps; ++i) ChangeSpeed(true);
    SetTitleActivity(row.activity);
    EXPECT_EQ(ProgramTitle(), row.title);
  }
  HeadlessStart();
  EXPECT_EQ(ProgramTitle(), "Corvalen") << "a fresh platform is busy with nothing";
}

}  // namespace
