#include "platform/title.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

// The title both real backends show: the name alone in text mode; in graphics
// mode the speed, which a notice (the window's screenshot message) replaces.
TEST(TitleText, NamesTheProgramAndInGraphicsModeTheSpeed) {
  struct Row {
    bool graphics;
    int slowerSteps;  // Ctrl+F11 presses from the default 60 a second; negative: Ctrl+F12
    const char* notice;
    std::string title;
  };
  const Row rows[] = {
      {false, 0, "", "Corvalen"},
      {true, 0, "", "Corvalen - 60 steps/s"},
      {true, 6, "", "Corvalen - 1 steps/s"},
      {true, -20, "", "Corvalen - unlimited speed"},
      {false, 0, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png"},
      {true, 0, "saved corvalen-001.png", "Corvalen - saved corvalen-001.png"},
  };
  for (const Row& row : rows) {
    HeadlessStart();
    if (row.graphics) {
      int16_t driver = DetectDriver, mode = 0;
      InitGraph(driver, mode, "");
    }
    for (int i = 0; i < row.slowerSteps; ++i) ChangeSpeed(true);
    for (int i = 0; i > row.slowerSteps; --i) ChangeSpeed(false);
    EXPECT_EQ(TitleText(row.notice), row.title) << row.title;
  }
}

}  // namespace
