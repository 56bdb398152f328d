#include "textui/text_windows.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "support/screen.h"
#include "textui/screen_stack.h"

namespace {

TEST(InitTextWindows, LearnsTheDisplayKindFromTheEquipmentWord) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    HeadlessStart({.monochrome = mono});
    CursorVisible = false;
    InitTextWindows();
    EXPECT_EQ(MonoDisplay, mono);
    EXPECT_TRUE(CursorVisible);
    EXPECT_EQ(VideoPage, TextPage());
    EXPECT_EQ(SnapshotTop, nullptr);
  }
}

TEST(InitTextWindows, ReleasesSnapshotsLeftFromAnEarlierRun) {
  HeadlessStart();
  InitTextWindows();
  PushScreen();
  PushScreen();
  InitTextWindows();  // the sanitizer run would report the two snapshots as leaks
  EXPECT_EQ(SnapshotTop, nullptr);
}

TEST(SetCursorVisible, SwitchesTheHardwareCursorAndRemembersIt) {
  HeadlessStart();
  InitTextWindows();
  SetCursorVisible(false);
  EXPECT_FALSE(CursorVisible);
  EXPECT_FALSE(HeadlessCursorShown());
  // The shapes the BIOS service is given: FFEEh hides, 0607h is the underline.
  EXPECT_EQ(CursorStartLine(), 0xFF);
  EXPECT_EQ(CursorEndLine(), 0xEE);
  SetCursorVisible(true);
  EXPECT_TRUE(CursorVisible);
  EXPECT_TRUE(HeadlessCursorShown());
  EXPECT_EQ(CursorStartLine(), 0x06);
  EXPECT_EQ(CursorEndLine(), 0x07);
}

TEST(WriteCentred, PutsTheExtraBlankOnTheRight) {
  struct Case {
    int width;
    std::string text;
    int column;
  };
  const Case cases[] = {
      {50, "DELETE BODY", 20},
      {80, std::string(42, 'x'), 20},
      {80, "Corvalen", 37},
      {45, "Entry of dt", 18},
      {10, "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
    HeadlessStart();
    InitTextWindows();
    WriteCentred(1, uint16_t(c.width), c.text);
    if (!c.text.empty()) {
      EXPECT_EQ(HeadlessRow(1).substr(c.column - 1, c.text.size()), c.text);
    }
    EXPECT_EQ(HeadlessRow(1).find_first_not_of(' '),
              c.text.empty() ? std::string::npos : size_t(c.column - 1));
  }
}

TEST(WriteCentred, CentresInTheCurrentWindow) {
  HeadlessStart();
  InitTextWindows();
  SetTextWindow(11, 3, 60, 10);
  WriteCentred(2, 50, "DELETE BODY");
  EXPECT_EQ(HeadlessRow(4).substr(29, 11), "DELETE BODY");
}

TEST(WritePadded, FillsUpToTheWidthAndNeverCuts) {
  HeadlessStart();
  InitTextWindows();
  GotoXY(1, 1);
  WriteText("##########");
  WritePadded(2, 1, 3, "a");
  EXPECT_EQ(HeadlessRow(1).substr(0, 10), "#a  ######");
  WritePadded(2, 1, 3, "bcdef");
  EXPECT_EQ(HeadlessRow(1).substr(0, 10), "#bcdef####");
}

}  // namespace
