#include "textui/menu.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/keys.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "textui/text_windows.h"

namespace {

Menu ThreeItems() {
  Menu menu;
  menu[0] = {"First", 5, 2};
  menu[1] = {"Second", 5, 3};
  menu[2] = {"Third", 30, 7};
  return menu;
}

TEST(RunMenu, KeysMoveTheHighlightWithoutWrapping) {
  struct Case {
    const char* what;
    int startChoice;
    bool escAllowed;
    std::vector<Key> keys;
    uint8_t key;
    int choice;
  };
  // clang-format off
  const Case cases[] = {
      {"Enter takes the first highlight", 1, true, {{KeyEnter}}, KeyEnter, 1},
      {"Down then Enter", 1, true, {Ext(ScanDown), {KeyEnter}}, KeyEnter, 2},
      {"Up on the first item stays", 1, true, {Ext(ScanUp), {KeyEnter}}, KeyEnter, 1},
      {"Down on the last item stays", 3, true, {Ext(ScanDown), Ext(ScanDown), {KeyEnter}}, KeyEnter, 3},
      {"Esc when allowed returns the item under the highlight", 1, true,
       {Ext(ScanDown), {KeyEsc}}, KeyEsc, 2},
      {"Esc when not allowed is ignored", 2, false, {{KeyEsc}, Ext(ScanUp), {KeyEnter}}, KeyEnter, 1},
      {"letters, digits and other extended keys change nothing", 2, true,
       {{'a'}, {'7'}, {KeyTab}, Ext(ScanHome), Ext(ScanEnd), Ext(ScanPgUp), Ext(ScanPgDn),
        Ext(ScanF1), Ext(ScanLeft), {KeyEnter}},
       KeyEnter, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessStart();
    InitTextWindows();
    Menu menu = ThreeItems();
    Script(c.keys);
    uint8_t key = 0;
    int choice = c.startChoice;
    RunMenu(menu, 3, c.escAllowed, false, key, choice);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
}

TEST(RunMenu, SingleItemMenu) {
  HeadlessStart();
  InitTextWindows();
  Menu menu = ThreeItems();
  HeadlessExtendedKey(ScanDown);
  HeadlessExtendedKey(ScanUp);
  HeadlessKey(KeyEnter);
  uint8_t key = 0;
  int choice = 1;
  RunMenu(menu, 1, false, false, key, choice);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(HeadlessRow(7).find("Third"), std::string::npos) << "items beyond the count are not drawn";
}

// The screen while the menu waits for its first key.
void FirstDrawing(Menu& menu, int choice) {
  uint8_t key = 0;
  EXPECT_THROW(RunMenu(menu, 3, true, false, key, choice), NoKeyQueued);
}

TEST(RunMenu, HighlightClearsTheBrightBit) {
  HeadlessStart();
  InitTextWindows();
  Menu menu = ThreeItems();
  SetTextAttribute(0x79);
  FirstDrawing(menu, 1);
  EXPECT_TRUE(AttributesAre(2, 5, 9, 0x17));
  EXPECT_TRUE(AttributesAre(3, 5, 10, 0x71));
  EXPECT_TRUE(AttributesAre(7, 30, 34, 0x71));
  EXPECT_EQ(HeadlessAttribute(10, 2), 0x07) << "the highlight covers the text only";

  HeadlessStart();
  InitTextWindows();
  SetTextAttribute(0x79);
  FirstDrawing(menu, 3);
  EXPECT_TRUE(AttributesAre(2, 5, 9, 0x79));
  EXPECT_TRUE(AttributesAre(3, 5, 10, 0x79));
  EXPECT_TRUE(AttributesAre(7, 30, 34, 0x17));
}

TEST(RunMenu, LaterDrawingsAndTheReturnedAttributeLoseTheBrightBit) {
  HeadlessStart();
  InitTextWindows();
  Menu menu = ThreeItems();
  SetTextAttribute(0x79);
  HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
  uint8_t key = 0;
  int choice = 3;
  RunMenu(menu, 3, true, false, key, choice);
  EXPECT_TRUE(AttributesAre(2, 5, 9, 0x71));
  EXPECT_TRUE(AttributesAre(3, 5, 10, 0x71));
  EXPECT_TRUE(AttributesAre(7, 30, 34, 0x17)) << "the choice stays highlighted";
  EXPECT_EQ(TextAttribute(), 0x71);
}

TEST(RunMenu, RedrawChoiceLeavesNoHighlight) {
  HeadlessStart();
  InitTextWindows();
  Menu menu = ThreeItems();
  SetTextAttribute(0x02);
  HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
  uint8_t key = 0;
  int choice = 1;
  RunMenu(menu, 3, true, true, key, choice);
  EXPECT_EQ(choice, 2);
  EXPECT_TRUE(AttributesAre(3, 5, 10, 0x02));
  EXPECT_EQ(TextAttribute(), 0x02) << "a dark foreground comes back unchanged";
}

TEST(RunMenu, PositionsAreRelativeToTheWindow) {
  HeadlessStart();
  InitTextWindows();
  SetTextWindow(10, 5, 70, 20);
  Menu menu = ThreeItems();
  HeadlessKey(KeyEnter);
  uint8_t key = 0;
  int choice = 1;
  RunMenu(menu, 3, true, false, key, choice);
  EXPECT_EQ(HeadlessRow(6).substr(13, 5), "First");
  EXPECT_EQ(HeadlessRow(11).substr(38, 5), "Third");
}

TEST(RunMenu, TextBeyondTheItemCapacityIsNotShown) {
  HeadlessStart();
  InitTextWindows();
  SetTextAttribute(0x02);
  Menu menu;
  menu[0] = {std::string(52, 'a') + "TAIL", 1, 2};
  menu[1] = {std::string(60, 'b'), 1, 3};
  HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
  uint8_t key = 0;
  int choice = 1;
  RunMenu(menu, 2, true, true, key, choice);
  EXPECT_EQ(TrimmedRow(2), std::string(52, 'a'));
  EXPECT_EQ(TrimmedRow(3), std::string(52, 'b'));
  EXPECT_EQ(HeadlessAttribute(53, 3), 0x07) << "nothing written past the capacity";
}

// The menu stands in a window that does not start at the screen's corner, so
// that a mix-up of absolute and window-relative cells shows. "First" covers
// columns 15-19 of row 7, "Second" 15-20 of row 8, "Third" 40-44 of row 12.
TEST(RunMenu, TheMouseHighlightsAndChoosesItems) {
  struct Case {
    const char* what;
    void (*script)();
    int choice;
  };
  const Case cases[] = {
      {"a click on an item chooses it", [] { ClickCell(15, 8); }, 2},
      {"a click on an item's last character", [] { ClickCell(44, 12); }, 3},
      {"a click just past an item does nothing",
       [] {
         ClickCell(21, 8);
         Keys("<Enter>");
       },
       1},
      {"a click on the row above does nothing",
       [] {
         ClickCell(15, 6);
         Keys("<Enter>");
       },
       1},
      {"the right button does nothing",
       [] {
         ClickCell(15, 8, MouseButton::Right);
         Keys("<Enter>");
       },
       1},
      {"pointing highlights, Enter takes it",
       [] {
         PointAtCell(42, 12);
         Keys("<Enter>");
       },
       3},
      {"pointing away from the items keeps the highlight",
       [] {
         PointAtCell(15, 8);
         PointAtCell(60, 20);
         Keys("<Enter>");
       },
       2},
      {"the keys go on from where the pointer left the highlight",
       [] {
         PointAtCell(16, 8);
         Keys("<Up><Enter>");
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessStart();
    InitTextWindows();
    SetTextWindow(11, 6, 70, 20);
    Menu menu = ThreeItems();
    c.script();
    uint8_t key = 0;
    int choice = 1;
    RunMenu(menu, 3, true, false, key, choice);
    EXPECT_EQ(key, KeyEnter);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
    EXPECT_EQ(MouseWanted(), 0) << "the menu reads the mouse only while it runs";
  }
}

TEST(RunMenu, PointingRedrawsTheHighlightAsTheArrowKeysDo) {
  HeadlessStart();
  InitTextWindows();
  SetTextWindow(11, 6, 70, 20);
  Menu menu = ThreeItems();
  PointAtCell(40, 12);
  Keys("<Esc>");
  uint8_t key = 0;
  int choice = 1;
  RunMenu(menu, 3, true, false, key, choice);
  EXPECT_EQ(HeadlessAttribute(40, 12), HeadlessAttribute(10, 10) >> 4 | (HeadlessAttribute(10, 10) & 0x07)
                                                                            << 4);
  EXPECT_EQ(HeadlessAttribute(15, 7), HeadlessAttribute(10, 10));
}

TEST(SwapHighlight, SwapsForegroundAndBackgroundAndClearsBright) {
  // clang-format off
  const std::pair<uint8_t, uint8_t> cases[] = {
      {0x02, 0x20}, {0x20, 0x02}, {0x79, 0x17}, {0x17, 0x71}, {0x8F, 0xF0}, {0xF1, 0x97}};
  // clang-format on
  for (auto [before, after] : cases) {
    HeadlessStart();
    SetTextAttribute(before);
    SwapHighlight();
    EXPECT_EQ(TextAttribute(), after) << std::hex << int(before);
  }
}

// A form's item reaches past its label over its value: the pointer finds it
// anywhere in that reach, and no further.
TEST(RunMenu, AnItemsReachTakesThePointerPastItsText) {
  struct Case {
    int column;
    int choice;
  } cases[] = {{15, 2}, {34, 2}, {35, 1}};
  for (const Case& c : cases) {
    HeadlessStart();
    InitTextWindows();
    SetTextWindow(11, 6, 70, 20);
    Menu menu = ThreeItems();
    menu[1].reach = 20;  // "Second" from column 15, reaching to 34
    ClickCell(c.column, 8);
    if (c.choice == 1) Keys("<Enter>");
    uint8_t key = 0;
    int choice = 1;
    RunMenu(menu, 3, true, false, key, choice);
    EXPECT_EQ(choice, c.choice) << "column " << c.column;
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
}

}  // namespace
