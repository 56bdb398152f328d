/*
 * Drives framed windows and the screen stack on the headless console and reads the result back
 * cell by cell. Each test begins with Start, which gives it a fresh console and window state.
 * Opening a window draws over the page and changes the text window, cursor and colours; closing
 * has to undo all of that, last opened first. SnapshotTop tells whether saved pages are still
 * held.
 */
#include "textui/screen_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "support/console_state.h"
#include "support/screen.h"
#include "textui/text_windows.h"

namespace {

// The platform comes up first, since InitTextWindows takes the display kind from it.
void Start(bool mono = false) {
  HeadlessStart({.monochrome = mono});
  InitTextWindows();
}

// A screen with something on every row, so a restore that misses a cell shows.
void FillScreen() {
  SetTextAttribute(0x1E);
  for (int row = 1; row <= 25; ++row) {
    GotoXY(1, row);
    // Column 80 stays unwritten, so the loop never reaches the last cell of row 25. Neighbouring
    // cells differ, because the letter follows row plus column: row 15, column 8 gives 23, an 'X'.
    for (int column = 1; column < 80; ++column) WriteChar(uint8_t('A' + (row + column) % 26));
  }
}

TEST(FramedWindow, DrawsTheFrameAroundTheInnerArea) {
  Start();
  FillScreen();
  // Place and size describe the inner area, and the frame lies one cell outside it: 10 + 55 = 65
  // and 10 + 14 = 24.
  OpenFramedWindow(10, 10, 55, 14, LightBlue, LightGrey, LightBlue);
  // The frame: columns 9-65, rows 9-24; the inner area is the text window.
  EXPECT_EQ(HeadlessChar(9, 9), 218);
  EXPECT_EQ(HeadlessChar(65, 9), 191);
  EXPECT_EQ(HeadlessChar(9, 24), 192);
  EXPECT_EQ(HeadlessChar(65, 24), 217);
  for (int column = 10; column <= 64; ++column) {
    EXPECT_EQ(HeadlessChar(column, 9), 196);
    EXPECT_EQ(HeadlessChar(column, 24), 196);
  }
  for (int row = 10; row <= 23; ++row) {
    EXPECT_EQ(HeadlessChar(9, row), 179);
    EXPECT_EQ(HeadlessChar(65, row), 179);
    EXPECT_EQ(HeadlessRow(row).substr(9, 55), std::string(55, ' '));
    // Light grey (7) is the background in the high half, light blue (9) the foreground in the low
    // half.
    EXPECT_TRUE(AttributesAre(row, 9, 65, 0x79));
  }
  EXPECT_EQ(HeadlessChar(8, 15), uint8_t('A' + (15 + 8) % 26)) << "left of the frame untouched";
  EXPECT_EQ(HeadlessChar(66, 15), uint8_t('A' + (15 + 66) % 26)) << "right of the frame untouched";
  EXPECT_EQ(HeadlessChar(30, 25), uint8_t('A' + (25 + 30) % 26)) << "row 25 untouched";
  EXPECT_EQ(WindowTopLeft(), 9 | (9 << 8));
  // Corners are packed counting from 0, column in the low byte and row in the high: column 64, row
  // 23 become 63 and 22.
  EXPECT_EQ(WindowBottomRight(), 63 | (22 << 8));
  EXPECT_EQ(HeadlessCursorColumn(), 10);
  EXPECT_EQ(HeadlessCursorRow(), 10);
  EXPECT_EQ(TextAttribute(), 0x79);
  EXPECT_FALSE(CursorVisible);
  EXPECT_FALSE(HeadlessCursorShown());
}

TEST(FramedWindow, OneRowHighPromptHasAThreeRowFrame) {
  Start();
  OpenFramedWindow(5, 12, 60, 1, LightBlue, LightGrey, LightBlue);
  EXPECT_EQ(HeadlessChar(4, 11), 218);
  EXPECT_EQ(HeadlessChar(4, 12), 179);
  EXPECT_EQ(HeadlessChar(65, 12), 179);
  EXPECT_EQ(HeadlessChar(4, 13), 192);
  EXPECT_EQ(HeadlessChar(65, 13), 217);
  EXPECT_EQ(HeadlessChar(4, 14), ' ') << "the extra drawing row is not drawn on";
  EXPECT_EQ(HeadlessAttribute(4, 14), 0x07);
  CloseFramedWindow();
}

TEST(FramedWindow, MonochromeForcesLightGreyOnBlack) {
  Start(true);
  // The same three colours give 0x79 on a colour display.
  OpenFramedWindow(10, 10, 20, 3, LightBlue, LightGrey, LightBlue);
  EXPECT_TRUE(AttributesAre(9, 9, 31, 0x07));
  EXPECT_TRUE(AttributesAre(11, 9, 31, 0x07));
  EXPECT_EQ(TextAttribute(), 0x07);
  CloseFramedWindow();
}

TEST(FramedWindow, NestedWindowsRestoreEverythingInReverseOrder) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    Start(mono);
    FillScreen();
    // Window, cursor and colour all move away from their starting values, so a close that merely
    // reset them would not match.
    SetTextWindow(3, 4, 70, 20);
    GotoXY(7, 5);
    SetTextAttribute(0x2C);
    SetCursorVisible(true);
    ConsoleState before = ConsoleState::Now();

    OpenFramedWindow(10, 10, 55, 14, LightBlue, LightGrey, LightBlue);
    WriteText("inside the first window");
    GotoXY(4, 3);
    SetTextColour(Red);
    ConsoleState inFirst = ConsoleState::Now();

    // This frame covers columns 2 to 49 of rows 14 to 16, partly over the first window and partly
    // over the screen beside it.
    OpenFramedWindow(3, 15, 46, 1, LightBlue, LightGrey, LightBlue);
    WriteText("Are you sure?");
    SetCursorVisible(true);

    CloseFramedWindow();
    EXPECT_EQ(ConsoleState::Now(), inFirst);
    CloseFramedWindow();
    EXPECT_EQ(ConsoleState::Now(), before);
    EXPECT_TRUE(HeadlessCursorShown()) << "the cursor shows again although the window hid it";
    EXPECT_EQ(SnapshotTop, nullptr);
  }
}

TEST(ScreenStack, PushAndPopAreWholePageCopies) {
  Start();
  FillScreen();
  PushScreen();
  // A copy of its own, because SnapshotTop no longer leads to this page after the pop.
  std::vector<uint8_t> saved(SnapshotTop->page, SnapshotTop->page + TextPageBytes);
  EXPECT_EQ(0, std::memcmp(saved.data(), TextPage(), TextPageBytes));
  std::memset(TextPage(), 0, TextPageBytes);
  PopScreen();
  EXPECT_EQ(0, std::memcmp(saved.data(), TextPage(), TextPageBytes));
}

TEST(ScreenStack, PopOnAnEmptyStackDoesNothing) {
  Start();
  FillScreen();
  ConsoleState before = ConsoleState::Now();
  PopScreen();
  EXPECT_EQ(ConsoleState::Now(), before);
}

}  // namespace
