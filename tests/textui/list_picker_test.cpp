// The list picker on the headless console: the box, the panel, the rows around
// the highlighted entry, the keys, and the list given back as it was.
#include "textui/list_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/catalogue_builder.h"
#include "support/keys.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "textui/text_windows.h"

namespace {

constexpr Key Enter{KeyEnter};
constexpr Key Esc{KeyEsc};

// The one caller's box: frame at (11, 13), 25 columns and 9 rows inside it.
constexpr int Left = 11, Top = 13, Width = 25, Height = 9;
constexpr uint8_t Normal = 0x17;     // light grey on blue
constexpr uint8_t Highlight = 0x79;  // light blue on light grey

class ListPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessStart();
    InitTextWindows();
  }
  void TearDown() override { ReleaseList(list); }

  void MakeList(const std::vector<std::string>& names) {
    for (const std::string& name : names) nodes.push_back(AppendBody(list, Body{.name = name}));
  }
  void Pick(const std::vector<Key>& keys, uint8_t height = Height) {
    Script(keys);
    chosen = nullptr;
    PickFromList(Left, Top, Width, height, 9, 1, 7, "EXIT", list, chosen, cancelled);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
  }
  // The entry rows of the box as last drawn, trailing blanks cut.
  std::vector<std::string> ListRows(int rows = Height) {
    std::vector<std::string> texts;
    for (int r = Top + 1; r <= Top + rows; ++r) {
      std::string text = HeadlessRow(r).substr(Left, Width);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      texts.push_back(text);
    }
    return texts;
  }
  // The list, walked from the first node, is exactly the nodes made.
  void ExpectListAsMade() {
    EXPECT_EQ(list, nodes.empty() ? nullptr : nodes.back());  // the caller's handle did not move
    BodyList walk = list;
    RewindList(walk);
    std::vector<BodyNode*> found;
    for (BodyNode* n = walk; n != nullptr; n = n->next) {
      if (!found.empty()) {
        EXPECT_EQ(n->prev, found.back());
      }
      found.push_back(n);
    }
    EXPECT_EQ(found, nodes);
    if (!nodes.empty()) {
      EXPECT_EQ(nodes.back()->next, nullptr);
    }
  }

  BodyList list = nullptr;
  std::vector<BodyNode*> nodes;
  BodyNode* chosen = nullptr;
  bool cancelled = false;
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("BODY " + std::to_string(i));
  return names;
}

TEST_F(ListPickerTest, EmptyListShowsTheTemporaryEntryAloneAndAlwaysCancels) {
  const Key keys[] = {Enter, Esc, {'a'}, {'7'}};
  for (Key key : keys) {
    SCOPED_TRACE(testing::Message() << "key " << int(key.code));
    Pick({key});
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"", "", "", "", "EXIT", "", "", "", ""}));
    EXPECT_TRUE(AttributesAre(Top + 5, Left + 1, Left + Width, Highlight));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(list, nullptr);
  }
}

TEST_F(ListPickerTest, FrameAndHelpPanel) {
  MakeList(Names(3));
  Pick({Esc});
  const std::string line(Width, '\xC4');
  std::string topLine = '\xDA' + line + '\xBF';
  std::string bottomLine = '\xC0' + line + '\xD9';
  EXPECT_EQ(HeadlessRow(Top).substr(Left - 1, Width + 2), topLine);
  EXPECT_EQ(HeadlessRow(Top + Height + 1).substr(Left - 1, Width + 2), bottomLine);
  for (int r = Top + 1; r <= Top + Height; ++r) {
    EXPECT_EQ(HeadlessChar(Left, r), 0xB3) << "row " << r;
    EXPECT_EQ(HeadlessChar(Left + Width + 1, r), 0xB3) << "row " << r;
  }
  EXPECT_TRUE(AttributesAre(Top, Left, Left + Width + 1, Normal));
  EXPECT_TRUE(AttributesAre(Top + Height + 1, Left, Left + Width + 1, Normal));
  // The extra row below the frame is only there so the last corner does not
  // scroll; nothing is drawn on it.
  EXPECT_TRUE(AttributesAre(Top + Height + 2, Left, Left + Width + 1, 0x07));

  const char* help[] = {"go up",
                        "  up arrow, mouse up",
                        "go down",
                        "  down arrow, mouse down",
                        "go to first entry",
                        "  Home, Page Up",
                        "go to last entry",
                        "  End, Page Down",
                        "select item",
                        "  Enter, mouse button"};
  const int panelColumn = Left + Width + 4;
  for (int i = 0; i < 10; ++i) {
    int row = Top + 1 + i;
    std::string text = help[i];
    SCOPED_TRACE(text);
    EXPECT_EQ(TrimmedRow(row).substr(size_t(panelColumn - 1)), text);
    EXPECT_EQ(HeadlessChar(panelColumn - 1, row), ' ');
    // Action lines in the title colour (blue), key lines in light blue, on light grey.
    EXPECT_TRUE(
        AttributesAre(row, panelColumn, panelColumn + int(text.size()) - 1, i % 2 == 0 ? 0x71 : 0x79));
  }
  EXPECT_FALSE(HeadlessCursorShown());
  EXPECT_FALSE(CursorVisible);
}

TEST_F(ListPickerTest, FirstAndLastEntriesWithTheirBlankRows) {
  MakeList(Names(3));
  Pick({Esc});
  EXPECT_EQ(ListRows(), (std::vector<std::string>{"", "", "", "", "BODY 1", "BODY 2", "BODY 3", "EXIT", ""}));
  for (int r = Top + 1; r <= Top + Height; ++r) {
    EXPECT_TRUE(AttributesAre(r, Left + 1, Left + Width, r == Top + 5 ? Highlight : Normal)) << "row " << r;
  }
  Pick({Ext(ScanEnd), Esc});
  EXPECT_EQ(ListRows(), (std::vector<std::string>{"", "BODY 1", "BODY 2", "BODY 3", "EXIT", "", "", "", ""}));
  EXPECT_TRUE(cancelled);
  ExpectListAsMade();
}

TEST_F(ListPickerTest, TwelveBodiesScrollPastTheMiddleRow) {
  MakeList(Names(12));
  struct Case {
    int downs;
    std::vector<std::string> rows;
  } cases[] = {
      {1, {"", "", "", "BODY 1", "BODY 2", "BODY 3", "BODY 4", "BODY 5", "BODY 6"}},
      {2, {"", "", "BODY 1", "BODY 2", "BODY 3", "BODY 4", "BODY 5", "BODY 6", "BODY 7"}},
      {5, {"BODY 2", "BODY 3", "BODY 4", "BODY 5", "BODY 6", "BODY 7", "BODY 8", "BODY 9", "BODY 10"}},
      {11, {"BODY 8", "BODY 9", "BODY 10", "BODY 11", "BODY 12", "EXIT", "", "", ""}},
      {12, {"BODY 9", "BODY 10", "BODY 11", "BODY 12", "EXIT", "", "", "", ""}},
      {20, {"BODY 9", "BODY 10", "BODY 11", "BODY 12", "EXIT", "", "", "", ""}},  // no wrap-around
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.downs << " times Down");
    std::vector<Key> keys(size_t(c.downs), Ext(ScanDown));
    keys.push_back(Esc);
    Pick(keys);
    EXPECT_EQ(ListRows(), c.rows);
    EXPECT_TRUE(AttributesAre(Top + 5, Left + 1, Left + Width, Highlight));
    EXPECT_TRUE(AttributesAre(Top + 4, Left + 1, Left + Width, Normal));
  }
  ExpectListAsMade();
}

TEST_F(ListPickerTest, KeysAndHowThePickerEnds) {
  MakeList(Names(12));
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int chosenIndex;  // into the bodies; -1 when cancelled
  } cases[] = {
      {"Enter on the first entry", {Enter}, 0},
      {"Down, Down, Up, Enter", {Ext(ScanDown), Ext(ScanDown), Ext(ScanUp), Enter}, 1},
      {"Up on the first entry changes nothing", {Ext(ScanUp), Enter}, 0},
      {"Page Down jumps to the temporary entry", {Ext(ScanPgDn), Enter}, -1},
      {"End jumps to the temporary entry", {Ext(ScanEnd), Enter}, -1},
      {"Up from the temporary entry", {Ext(ScanEnd), Ext(ScanUp), Enter}, 11},
      {"Down on the temporary entry stays", {Ext(ScanEnd), Ext(ScanDown), Ext(ScanUp), Enter}, 11},
      {"Home after Down", {Ext(ScanDown), Ext(ScanDown), Ext(ScanHome), Enter}, 0},
      {"Page Up jumps to the first entry", {Ext(ScanEnd), Ext(ScanPgUp), Enter}, 0},
      {"other extended keys do nothing", {Ext(ScanDown), Ext(ScanLeft), Ext(ScanF1), Ext(ScanIns), Enter}, 1},
      {"letters, digits and Tab on a body are ignored", {{'x'}, {'5'}, {KeyTab}, Ext(ScanDown), Enter}, 1},
      {"a letter on the temporary entry cancels", {Ext(ScanEnd), {'x'}}, -1},
      {"Esc on a body cancels", {Ext(ScanDown), Esc}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pick(c.keys);
    EXPECT_EQ(cancelled, c.chosenIndex < 0);
    if (c.chosenIndex >= 0) {
      EXPECT_EQ(chosen, nodes[size_t(c.chosenIndex)]);
    }
    ExpectListAsMade();
  }
}

TEST_F(ListPickerTest, ACancelOnTheTemporaryEntryLeavesNoPointerToIt) {
  MakeList(Names(2));
  Pick({Ext(ScanEnd), Enter});
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(chosen, nullptr);  // the temporary entry has been released
  Pick({Ext(ScanDown), Esc});
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(chosen, nodes[1]);
}

TEST_F(ListPickerTest, TheHighlightStartsOnTheFirstEntryAndTheHandleMayRestAnywhere) {
  MakeList(Names(5));
  list = nodes[2];
  Pick({Enter});
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(chosen, nodes[0]);
  EXPECT_EQ(list, nodes[2]);
  list = nodes.back();
  ExpectListAsMade();
}

TEST_F(ListPickerTest, EvenHeightLeavesTheLastRowAsItWas) {
  MakeList(Names(12));
  Pick({Ext(ScanDown), Ext(ScanDown), Ext(ScanDown), Esc}, 8);
  // halfRows 3: seven rows drawn with the highlight on the fourth.
  EXPECT_EQ(ListRows(8), (std::vector<std::string>{"BODY 1", "BODY 2", "BODY 3", "BODY 4", "BODY 5", "BODY 6",
                                                   "BODY 7", ""}));
  EXPECT_TRUE(AttributesAre(Top + 4, Left + 1, Left + Width, Highlight));
  EXPECT_TRUE(AttributesAre(Top + 7, Left + 1, Left + Width, Normal));
  EXPECT_TRUE(AttributesAre(Top + 8, Left + 1, Left + Width, 0x07));
}

TEST_F(ListPickerTest, SmallHeightsShowTheCurrentEntryAlone) {
  MakeList(Names(3));
  for (uint8_t height : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "height " << int(height));
    Pick({Ext(ScanDown), Esc}, height);
    EXPECT_EQ(ListRows(1), (std::vector<std::string>{"BODY 2"}));
    EXPECT_TRUE(AttributesAre(Top + 1, Left + 1, Left + Width, Highlight));
  }
}

TEST_F(ListPickerTest, ALabelLongerThanTheBoxIsCut) {
  MakeList({std::string(30, 'W')});
  Pick({Esc});
  EXPECT_EQ(ListRows()[4], std::string(Width, 'W'));
  EXPECT_EQ(HeadlessChar(Left + Width + 1, Top + 5), 0xB3);
  EXPECT_EQ(ListRows()[5], "EXIT");
}

// The list area's cells: columns 12-36, rows 14-22, the highlight on row 18.
TEST_F(ListPickerTest, TheMouseMovesAndChooses) {
  struct Case {
    const char* what;
    void (*script)();
    int chosen;  // index into the bodies, -1 for the cancel entry
  };
  const Case cases[] = {
      {"the wheel moves down and up as the arrows",
       [] {
         WheelAtCell(false, 50, 3);
         WheelAtCell(false, 50, 3);
         WheelAtCell(true, 50, 3);
         Keys("<Enter>");
       },
       1},
      {"the wheel stops at the first entry",
       [] {
         WheelAtCell(true, 20, 18);
         Keys("<Enter>");
       },
       0},
      {"a click on an entry below the highlight chooses it", [] { ClickCell(36, 20); }, 2},
      {"a click on the highlighted entry chooses it", [] { ClickCell(12, 18); }, 0},
      {"a click on a blank row does nothing",
       [] {
         ClickCell(12, 14);
         Keys("<Enter>");
       },
       0},
      {"a click beside the list does nothing",
       [] {
         ClickCell(37, 19);
         ClickCell(11, 19);
         Keys("<Enter>");
       },
       0},
      {"the right button does nothing",
       [] {
         ClickCell(12, 19, MouseButton::Right);
         Keys("<Enter>");
       },
       0},
      {"a click on the cancel entry leaves without a choice", [] { ClickCell(20, 21); }, -1},
      {"a click above the highlight after scrolling",
       [] {
         Keys("<End>");
         ClickCell(20, 16);
       },
       1},
  };
  MakeList(Names(3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script();
    Pick({});
    EXPECT_EQ(cancelled, c.chosen < 0);
    EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : nodes[size_t(c.chosen)]);
    EXPECT_EQ(MouseWanted(), 0);
    ExpectListAsMade();
  }
}

TEST_F(ListPickerTest, AClickReachesTheTopAndBottomRowsOfTheBox) {
  // Five bodies and the cancel entry fill the box's nine rows (14 to 22) from
  // the highlight on the middle one (18) down, or up to it from the last.
  struct Case {
    const char* what;
    std::vector<Key> keysBefore;
    int row, chosen;
  };
  const Case cases[] = {
      {"the bottom row, from the first entry", {}, Top + Height, 4},
      {"the top row, from the cancel entry", {Ext(ScanEnd)}, Top + 1, 1},
  };
  MakeList(Names(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.keysBefore);
    ClickCell(20, c.row);
    Pick({});
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(chosen, nodes[size_t(c.chosen)]);
  }
}

}  // namespace
