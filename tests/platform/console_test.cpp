#include "platform/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "platform/headless.h"
#include "support/screen.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessStart(); }
};

TEST_F(ConsoleTest, StartsBlankInLightGreyWithTheCursorHome) {
  for (int r = 1; r <= ScreenRows; ++r) {
    ASSERT_EQ(HeadlessRow(r), std::string(80, ' ')) << "row " << r;
    ASSERT_TRUE(AttributesAre(r, 1, 80, 0x07));
  }
  EXPECT_EQ(WindowTopLeft(), 0x0000);
  EXPECT_EQ(WindowBottomRight(), 0x184F);
  EXPECT_EQ(HeadlessCursorColumn(), 1);
  EXPECT_EQ(HeadlessCursorRow(), 1);
  EXPECT_TRUE(HeadlessCursorShown());
  EXPECT_EQ(TextAttribute(), 0x07);
  EXPECT_EQ(EquipmentWord() & 0x30, 0x20);
}

TEST_F(ConsoleTest, ResetClearsWhatAnEarlierTestLeft) {
  SetTextWindow(10, 5, 20, 8);
  SetTextAttribute(0x1E);
  WriteText("left over");
  SetCursorShape(0xFF, 0xEE);
  HeadlessStart();
  EXPECT_EQ(TrimmedRow(5), "");
  EXPECT_EQ(WindowBottomRight(), 0x184F);
  EXPECT_EQ(TextAttribute(), 0x07);
  EXPECT_TRUE(HeadlessCursorShown());
}

TEST_F(ConsoleTest, SetTextWindowAcceptsOnlyRectanglesOnTheScreen) {
  struct Case {
    int left, top, right, bottom;
    bool accepted;
  };
  const Case cases[] = {
      {1, 1, 80, 25, true},  {10, 5, 20, 8, true},  {5, 5, 5, 5, true},    {0, 1, 80, 25, false},
      {1, 0, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false}, {20, 5, 10, 8, false},
      {10, 8, 20, 5, false}, {-5, -5, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    HeadlessStart();
    GotoXY(3, 3);
    SetTextWindow(c.left, c.top, c.right, c.bottom);
    if (c.accepted) {
      EXPECT_EQ(WindowTopLeft(), uint16_t(((c.top - 1) << 8) | (c.left - 1)));
      EXPECT_EQ(WindowBottomRight(), uint16_t(((c.bottom - 1) << 8) | (c.right - 1)));
      EXPECT_EQ(HeadlessCursorColumn(), c.left);
      EXPECT_EQ(HeadlessCursorRow(), c.top);
      EXPECT_EQ(WhereX(), 1);
      EXPECT_EQ(WhereY(), 1);
    } else {
      EXPECT_EQ(WindowTopLeft(), 0x0000);
      EXPECT_EQ(WindowBottomRight(), 0x184F);
      EXPECT_EQ(WhereX(), 3);
      EXPECT_EQ(WhereY(), 3);
    }
  }
}

TEST_F(ConsoleTest, CornersAreSetAsTheyComeWithoutMovingTheCursor) {
  GotoXY(7, 9);
  SetWindowCorners(0x0402, 0x0A30);  // columns 3..49, rows 5..11
  EXPECT_EQ(WindowTopLeft(), 0x0402);
  EXPECT_EQ(WindowBottomRight(), 0x0A30);
  EXPECT_EQ(HeadlessCursorColumn(), 7);
  EXPECT_EQ(HeadlessCursorRow(), 9);
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 5);
  ClearWindow();
  EXPECT_EQ(HeadlessCursorColumn(), 3);
  EXPECT_EQ(HeadlessCursorRow(), 5);
}

TEST_F(ConsoleTest, GotoXYIsRelativeToTheWindowAndIgnoresPositionsOutsideIt) {
  SetTextWindow(11, 6, 20, 10);  // 10 columns, 5 rows
  GotoXY(10, 5);
  EXPECT_EQ(HeadlessCursorColumn(), 20);
  EXPECT_EQ(HeadlessCursorRow(), 10);
  const int outside[][2] = {{0, 1}, {1, 0}, {11, 1}, {1, 6}, {-1, -1}, {100000, 3}};
  for (const auto& p : outside) {
    GotoXY(p[0], p[1]);
    EXPECT_EQ(WhereX(), 10) << p[0] << "," << p[1];
    EXPECT_EQ(WhereY(), 5) << p[0] << "," << p[1];
  }
}

TEST_F(ConsoleTest, ColoursBuildTheAttributeByte) {
  struct Case {
    uint8_t before;
    char call;  // 'f' foreground, 'b' background
    uint8_t colour, after;
  };
  // clang-format off
  const Case cases[] = {
      {0x07, 'f', 14, 0x0E}, {0x17, 'f', 9, 0x19},    {0x17, 'f', 16 + 4, 0x94}, {0x9E, 'f', 2, 0x12},
      {0x07, 'b', 1, 0x17},  {0x8E, 'b', 7, 0xFE},   {0x07, 'b', 9, 0x17},       {0x7F, 'b', 0, 0x0F},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetTextAttribute(c.before);
    if (c.call == 'f') SetTextColour(c.colour);
    else SetTextBackground(c.colour);
    EXPECT_EQ(TextAttribute(), c.after)
        << std::hex << "before " << int(c.before) << " " << c.call << " " << int(c.colour);
  }
}

TEST_F(ConsoleTest, TextIsWrittenInTheCurrentAttributeAndControlCodesShowAsGlyphs) {
  GotoXY(5, 2);
  SetTextAttribute(0x1E);
  WriteText(std::string_view("A\rB\nC\x07", 6));
  EXPECT_EQ(HeadlessChar(5, 2), 'A');
  EXPECT_EQ(HeadlessChar(6, 2), '\r');
  EXPECT_EQ(HeadlessChar(8, 2), '\n');
  EXPECT_EQ(HeadlessChar(10, 2), 0x07);
  EXPECT_TRUE(AttributesAre(2, 5, 10, 0x1E));
  EXPECT_EQ(HeadlessAttribute(11, 2), 0x07);
  EXPECT_EQ(WhereX(), 11);
  WriteChar(0xC9);
  EXPECT_EQ(HeadlessChar(11, 2), 0xC9);
}

TEST_F(ConsoleTest, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  // Row r holds letter r + 1 (row 2 'c', row 3 'd', ...); set through the page
  // since writing the bottom-right cell would scroll.
  uint8_t* page = TextPage();
  for (int i = 0; i < TextPageBytes; i += 2) page[i] = uint8_t('a' + (i / 160 + 1) % 26);
  SetTextWindow(11, 3, 15, 5);  // 5 columns, 3 rows
  SetTextAttribute(0x20);
  WriteText("12345678901234");
  EXPECT_TRUE(RowsAre(2, {std::string(80, 'c'), std::string(10, 'd') + "12345" + std::string(65, 'd'),
                          std::string(10, 'e') + "67890" + std::string(65, 'e'),
                          std::string(10, 'f') + "1234" + std::string(66, 'f'), std::string(80, 'g')}));
  // The last cell of the bottom row moves on at once: the window scrolls.
  WriteChar('X');
  EXPECT_TRUE(RowsAre(3, {std::string(10, 'd') + "67890" + std::string(65, 'd'),
                          std::string(10, 'e') + "1234X" + std::string(65, 'e'),
                          std::string(10, 'f') + "     " + std::string(65, 'f')}));
  EXPECT_TRUE(AttributesAre(5, 11, 15, 0x20));
  EXPECT_EQ(HeadlessAttribute(10, 5), 0x07);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleTest, ShownPageTextIsTheRowsDownToTheLastThatIsNotBlank) {
  EXPECT_EQ(ShownPageText("\n"), "") << "a blank page leaves nothing";
  WriteLine("Program terminated.");
  WriteLine("End of line.");
  EXPECT_EQ(ShownPageText("\r\n"), "Program terminated.\r\nEnd of line.\r\n");

  // Blank rows between texts stay; 0 and 255 are blanks; the rest show as
  // their Unicode characters; trailing blanks are cut.
  GotoXY(1, 5);
  WriteChar(218);
  WriteChar(196);
  WriteChar(1);
  WriteChar(0);
  WriteChar(255);
  WriteChar(130);
  WriteText("   ");
  EXPECT_EQ(ShownPageText("\n"), "Program terminated.\nEnd of line.\n\n\n\u250c\u2500\u263a  \u00e9\n");
}

TEST_F(ConsoleTest, WriteLineEndsTheLineAndScrollsAtTheBottom) {
  SetTextWindow(1, 1, 80, 3);
  WriteLine("one");
  WriteLine("two");
  EXPECT_EQ(WhereY(), 3);
  WriteLine("three");
  EXPECT_TRUE(RowsAre(1, {"two", "three", "", ""}));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 3);
  WriteLine();
  EXPECT_TRUE(RowsAre(1, {"three", "", ""}));
  // A line that fills the width has already wrapped: the line end adds a row.
  WriteLine(std::string(80, '='));
  EXPECT_TRUE(RowsAre(1, {std::string(80, '='), "", ""}));
}

TEST_F(ConsoleTest, ClearWindowBlanksTheWindowInTheCurrentAttribute) {
  WriteText(std::string(80 * 25 - 1, '#'));
  SetTextWindow(3, 2, 6, 3);
  SetTextAttribute(0x4F);
  ClearWindow();
  EXPECT_EQ(TrimmedRow(2), "##    " + std::string(74, '#'));
  EXPECT_TRUE(AttributesAre(3, 3, 6, 0x4F));
  EXPECT_EQ(HeadlessAttribute(2, 3), 0x07);
  EXPECT_EQ(HeadlessAttribute(7, 3), 0x07);
  EXPECT_EQ(TrimmedRow(4), std::string(80, '#'));
  EXPECT_EQ(HeadlessCursorColumn(), 3);
  EXPECT_EQ(HeadlessCursorRow(), 2);
}

TEST_F(ConsoleTest, NonsenseCornersNeverWriteOffThePage) {
  const uint16_t corners[][2] = {
      {0xFFFF, 0xFFFF}, {0x1850, 0x0000}, {0x0000, 0xFFFF}, {0x0A0A, 0x0505}, {0x1900, 0x1950}};
  for (const auto& c : corners) {
    SCOPED_TRACE(::testing::Message() << std::hex << c[0] << " " << c[1]);
    HeadlessStart();
    SetWindowCorners(c[0], c[1]);
    WriteText(std::string(3000, 'x'));
    WriteLine("y");
    ClearWindow();
    GotoXY(2, 2);
    WriteChar('z');
    EXPECT_GE(HeadlessCursorColumn(), 1);
    EXPECT_LE(HeadlessCursorColumn(), 80);
    EXPECT_GE(HeadlessCursorRow(), 1);
    EXPECT_LE(HeadlessCursorRow(), 25);
  }
}

// Random calls with arguments from everywhere. Through the checked calls only,
// nothing outside the window in force changes; with corners set unchecked as
// well, the cursor still never leaves the screen (and the address sanitizer
// sees every write land on the page).
TEST_F(ConsoleTest, RandomCallsWriteOnlyInsideTheWindow) {
  std::mt19937 random(7);
  const int extremes[] = {INT_MIN, -1, 0, 1, 2, 24, 25, 26, 79, 80, 81, 255, 256, INT_MAX};
  auto number = [&]() {
    return random() % 2 ? extremes[random() % std::size(extremes)] : int(random() % 90) - 5;
  };
  for (bool uncheckedCorners : {false, true}) {
    HeadlessStart();
    int left = 1, top = 1, right = 80, bottom = 25;
    for (int call = 0; call < 4000; ++call) {
      const std::string before(reinterpret_cast<const char*>(ShownTextPage()), TextPageBytes);
      const int kind = int(random() % (uncheckedCorners ? 8 : 7));
      switch (kind) {
        case 0: {
          const int l = number(), t = number(), r = number(), b = number();
          SetTextWindow(l, t, r, b);
          if (l >= 1 && t >= 1 && r <= 80 && b <= 25 && l <= r && t <= b)
            left = l, top = t, right = r, bottom = b;
          break;
        }
        case 1: GotoXY(number(), number()); break;
        case 2: WriteText(std::string(random() % 200, char(random()))); break;
        case 3: WriteLine(std::string(random() % 90, char(random()))); break;
        case 4: WriteChar(uint8_t(random())); break;
        case 5: ClearWindow(); break;
        case 6: SetTextAttribute(uint8_t(random())); break;
        default: SetWindowCorners(uint16_t(random()), uint16_t(random())); break;
      }
      ASSERT_GE(HeadlessCursorColumn(), 1) << "call " << call;
      ASSERT_LE(HeadlessCursorColumn(), 80) << "call " << call;
      ASSERT_GE(HeadlessCursorRow(), 1) << "call " << call;
      ASSERT_LE(HeadlessCursorRow(), 25) << "call " << call;
      if (uncheckedCorners) continue;
      ASSERT_GE(HeadlessCursorColumn(), left) << "call " << call;
      ASSERT_LE(HeadlessCursorColumn(), right) << "call " << call;
      ASSERT_GE(HeadlessCursorRow(), top) << "call " << call;
      ASSERT_LE(HeadlessCursorRow(), bottom) << "call " << call;
      for (int i = 0; i < TextPageBytes; ++i) {
        if (ShownTextPage()[i] == uint8_t(before[size_t(i)])) continue;
        const int column = i / 2 % 80 + 1, row = i / 160 + 1;
        ASSERT_TRUE(column >= left && column <= right && row >= top && row <= bottom)
            << "call " << call << " kind " << kind << " changed column " << column << " row " << row;
      }
    }
  }
}

TEST_F(ConsoleTest, ThePageIsFourThousandBytesOfCharacterThenAttribute) {
  GotoXY(80, 25);
  SetTextAttribute(0x1F);
  SetTextWindow(1, 1, 80, 25);
  GotoXY(3, 2);
  WriteChar('Q');
  const uint8_t* page = TextPage();
  EXPECT_EQ(page[(1 * 80 + 2) * 2], 'Q');
  EXPECT_EQ(page[(1 * 80 + 2) * 2 + 1], 0x1F);
  // Written as one block, as a saved screen is put back.
  uint8_t saved[TextPageBytes];
  for (int i = 0; i < TextPageBytes; i += 2) {
    saved[i] = uint8_t('A' + (i / 2) % 26);
    saved[i + 1] = uint8_t(i / 2);
  }
  const uint64_t before = ConsoleGeneration();
  std::memcpy(TextPage(), saved, TextPageBytes);
  EXPECT_NE(ConsoleGeneration(), before);
  EXPECT_EQ(HeadlessChar(1, 1), 'A');
  EXPECT_EQ(HeadlessChar(80, 25), uint8_t('A' + 1999 % 26));
  EXPECT_EQ(HeadlessAttribute(80, 25), uint8_t(1999));
  EXPECT_EQ(HeadlessAttribute(2, 1), 1);
}

TEST_F(ConsoleTest, CursorShapeBitFiveHidesTheCursor) {
  struct Case {
    uint8_t start, end;
    bool shown;
  };
  const Case cases[] = {
      {0x06, 0x07, true}, {0xFF, 0xEE, false}, {0x20, 0x00, false}, {0x00, 0x0F, true}, {0x1F, 0x07, true}};
  for (const Case& c : cases) {
    SetCursorShape(c.start, c.end);
    EXPECT_EQ(HardwareCursorShown(), c.shown) << std::hex << int(c.start) << " " << int(c.end);
    EXPECT_EQ(CursorStartLine(), c.start);
    EXPECT_EQ(CursorEndLine(), c.end);
  }
}

TEST_F(ConsoleTest, EquipmentWordReportsAMonochromeAdapterWhenChosen) {
  HeadlessOptions options;
  options.monochrome = true;
  HeadlessStart(options);
  EXPECT_EQ(EquipmentWord() & 0x30, 0x30);
  HeadlessStart();
  EXPECT_EQ(EquipmentWord() & 0x30, 0x20);
}

TEST_F(ConsoleTest, GenerationMovesOnEveryChange) {
  uint64_t last = ConsoleGeneration();
  auto changed = [&] {
    const uint64_t now = ConsoleGeneration();
    const bool moved = now != last;
    last = now;
    return moved;
  };
  WriteChar('a');
  EXPECT_TRUE(changed());
  GotoXY(5, 5);
  EXPECT_TRUE(changed());
  SetCursorShape(0x20, 0);
  EXPECT_TRUE(changed());
  ClearWindow();
  EXPECT_TRUE(changed());
  (void)ShownTextPage();
  (void)HeadlessRow(1);
  EXPECT_FALSE(changed());
}

}  // namespace
