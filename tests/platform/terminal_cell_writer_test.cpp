#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_cells.h"

namespace {

// The 16 PC colours as the tests assume them (the standard VGA text palette).
// clang-format off
const Rgb VgaColours[16] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};
// clang-format on

std::string Escaped(const std::string& bytes) {
  std::string s;
  for (char c : bytes) s += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  return s;
}

TerminalLook Look(ColourMode mode, bool blink = true) { return {mode, blink, VgaColours}; }

struct StyleCase {
  ColourMode mode;
  uint8_t attribute;
  std::string sgr;
};

// The whole style of an attribute, as written when the terminal's is not known.
// clang-format off
const StyleCase FreshStyles[] = {
    {ColourMode::Ansi16, 0x07, "ESC[0;37;40m"},
    {ColourMode::Ansi16, 0x1f, "ESC[0;97;44m"},
    {ColourMode::Ansi16, 0x4e, "ESC[0;93;41m"},   // yellow on red
    {ColourMode::Ansi16, 0x06, "ESC[0;33;40m"},   // brown
    {ColourMode::Ansi16, 0x38, "ESC[0;90;46m"},   // dark grey on cyan
    {ColourMode::Ansi16, 0x5d, "ESC[0;95;45m"},
    {ColourMode::Ansi16, 0x79, "ESC[0;94;47m"},   // the dialogs' light blue on light grey
    {ColourMode::Ansi16, 0x8f, "ESC[0;97;40;5m"}, // bit 7 blinks
    {ColourMode::TrueColour, 0x06, "ESC[0;38;2;170;85;0;48;2;0;0;0m"},
    {ColourMode::TrueColour, 0x7c, "ESC[0;38;2;255;85;85;48;2;170;170;170m"},
    {ColourMode::Palette256, 0x06, "ESC[0;38;5;130;48;5;16m"},
    {ColourMode::Palette256, 0x87, "ESC[0;38;5;248;48;5;16;5m"},
    {ColourMode::Palette256, 0x1f, "ESC[0;38;5;231;48;5;19m"},
    {ColourMode::Palette256, 0x08, "ESC[0;38;5;240;48;5;16m"},
    // Without colour: a background lighter than the text is reversed, bright
    // text on a darker background is bold, so every highlight stays visible.
    {ColourMode::Monochrome, 0x07, "ESC[0m"},
    {ColourMode::Monochrome, 0x02, "ESC[0m"},
    {ColourMode::Monochrome, 0x20, "ESC[0;7m"},   // the main menu's highlight
    {ColourMode::Monochrome, 0x79, "ESC[0;7m"},   // dialog text
    {ColourMode::Monochrome, 0x17, "ESC[0m"},     // its highlight
    {ColourMode::Monochrome, 0x0f, "ESC[0;1m"},
    {ColourMode::Monochrome, 0x1e, "ESC[0;1m"},
    {ColourMode::Monochrome, 0x87, "ESC[0;5m"},
};
// clang-format on

TEST(TerminalCellWriter, AttributeMapsToTerminalStyle) {
  for (const StyleCase& c : FreshStyles) {
    TerminalWriter writer;
    EXPECT_EQ(Escaped(StyleChange(writer, TextCell('x', c.attribute), Look(c.mode))), c.sgr)
        << "mode " << int(c.mode) << " attribute " << std::hex << int(c.attribute);
  }
}

struct ChangeCase {
  ColourMode mode;
  uint8_t from, to;
  std::string sgr;
};

// Between two known styles only what differs is sent.
// clang-format off
const ChangeCase Changes[] = {
    {ColourMode::Ansi16, 0x07, 0x07, ""},
    {ColourMode::Ansi16, 0x07, 0x0f, "ESC[97m"},
    {ColourMode::Ansi16, 0x07, 0x17, "ESC[44m"},
    {ColourMode::Ansi16, 0x07, 0x70, "ESC[30;47m"},
    {ColourMode::Ansi16, 0x87, 0x07, "ESC[25m"},
    {ColourMode::Ansi16, 0x07, 0x87, "ESC[5m"},
    {ColourMode::Monochrome, 0x07, 0x70, "ESC[7m"},
    {ColourMode::Monochrome, 0x70, 0x0f, "ESC[27;1m"},
    {ColourMode::Monochrome, 0x02, 0x07, ""},
};
// clang-format on

TEST(TerminalCellWriter, StyleChangesOnlyWhereTheyChange) {
  for (const ChangeCase& c : Changes) {
    TerminalWriter writer;
    writer.styleKnown = true;
    writer.style = TextCell(' ', c.from);
    EXPECT_EQ(Escaped(StyleChange(writer, TextCell(' ', c.to), Look(c.mode))), c.sgr)
        << "mode " << int(c.mode) << " from " << std::hex << int(c.from) << " to " << int(c.to);
  }
}

TEST(TerminalCellWriter, BlinkOnlyWhereTheTerminalHasIt) {
  TerminalWriter writer;
  EXPECT_EQ(Escaped(StyleChange(writer, TextCell(' ', 0x8f), Look(ColourMode::Ansi16, false))),
            "ESC[0;97;40m");
}

TEST(TerminalCellWriter, DefaultColoursOutsideThePage) {
  TerminalWriter writer;
  EXPECT_EQ(Escaped(StyleChange(writer, TerminalCell{}, Look(ColourMode::Ansi16))), "ESC[0m");
  writer.styleKnown = true;
  writer.style = TextCell(' ', 0x1f);
  EXPECT_EQ(Escaped(StyleChange(writer, TerminalCell{}, Look(ColourMode::Ansi16))), "ESC[39;49m");
}

TerminalScreen Screen(int columns, int rows, const std::string& text, uint8_t attribute = 0x07) {
  TerminalScreen screen;
  ResizeTerminalScreen(screen, columns, rows);
  for (size_t i = 0; i < text.size() && i < screen.cells.size(); ++i) {
    screen.cells[i] = TextCell(uint8_t(text[i]), attribute);
  }
  return screen;
}

TEST(TerminalCellWriter, FirstWriteDrawsEveryCell) {
  TerminalScreen back = Screen(3, 2, "abcdef"), front = Screen(3, 2, "");
  ForgetTerminalScreen(front);
  TerminalWriter writer;
  std::string out;
  WriteScreenChanges(back, front, Look(ColourMode::Ansi16), writer, out);
  // After the last column the cursor's place is not trusted: each row is addressed.
  EXPECT_EQ(Escaped(out), "ESC[1;1HESC[0;37;40mabcESC[2;1Hdef");
  EXPECT_TRUE(front.cells == back.cells);
  out.clear();
  WriteScreenChanges(back, front, Look(ColourMode::Ansi16), writer, out);
  EXPECT_EQ(out, "");
}

// A row's last cell stands for the rest of a terminal wider than the grid:
// erased in its background, once for each change of that background.
TEST(TerminalCellWriter, RowsGoOnInTheirLastBackgroundBeyondTheGrid) {
  const TerminalCell grey{U' ', 7, 7, false}, black{U' ', 0, 0, false};
  TerminalScreen back = Screen(3, 2, "");
  back.At(2, 0) = grey;  // row 2 ends in the default colours
  std::vector<uint8_t> beyond;
  TerminalWriter writer;
  struct Step {
    const char* what;
    int terminalColumns;
    TerminalCell lastOfRow1;
    std::string expected;
  };
  const Step steps[] = {
      // A blank keeps the foreground in force.
      {"first, every row", 9, grey, "ESC[1;4HESC[0;37;47mESC[KESC[2;4HESC[49mESC[K"},
      {"nothing changed", 9, grey, ""},
      {"one row's colour", 9, black, "ESC[1;4HESC[40mESC[K"},
      {"a terminal no wider", 3, black, ""},
      // The cursor and the style are still where the last erase left them.
      {"wider again: not known", 5, black, "ESC[KESC[2;4HESC[49mESC[K"},
  };
  for (const Step& step : steps) {
    back.At(2, 0) = step.lastOfRow1;
    std::string out;
    WriteBeyondTheGrid(back, step.terminalColumns, beyond, Look(ColourMode::Ansi16), writer, out);
    EXPECT_EQ(Escaped(out), step.expected) << step.what;
  }
}

struct DiffCase {
  std::string before, after;
  std::string out;
};

// One 12-column row, changed in places; the writer starts with the style 07h
// known and the cursor not.
const DiffCase Diffs[] = {
    {"hello world ", "hello world ", ""},
    {"hello world ", "hello World ", "ESC[1;7HW"},
    // A short run of unchanged cells is written again instead of jumping.
    {"hello world ", "Hallo world ", "ESC[1;1HHa"},
    {"hello world ", "HellO world ", "ESC[1;1HHellO"},
    {"hello world ", "Hello worlD ", "ESC[1;1HHESC[1;11HD"},
    {"hello world ", "hello worlds", "ESC[1;12Hs"},
};

TEST(TerminalCellWriter, OnlyChangedCellsAreWritten) {
  for (const DiffCase& c : Diffs) {
    TerminalScreen front = Screen(12, 1, c.before), back = Screen(12, 1, c.after);
    TerminalWriter writer;
    writer.styleKnown = true;
    writer.style = TextCell(' ', 0x07);
    std::string out;
    WriteScreenChanges(back, front, Look(ColourMode::Ansi16), writer, out);
    EXPECT_EQ(Escaped(out), c.out) << c.before << " -> " << c.after;
    EXPECT_TRUE(front.cells == back.cells) << c.after;
  }
}

TEST(TerminalCellWriter, GapInAnotherStyleIsJumped) {
  TerminalScreen front = Screen(6, 1, "abcdef");
  TerminalScreen back = front;
  back.At(0, 0) = TextCell('A', 0x07);
  back.At(2, 0) = TextCell('C', 0x07);
  front.At(1, 0) = back.At(1, 0) = TextCell('b', 0x1f);
  TerminalWriter writer;
  writer.styleKnown = true;
  writer.style = TextCell(' ', 0x07);
  std::string out;
  WriteScreenChanges(back, front, Look(ColourMode::Ansi16), writer, out);
  EXPECT_EQ(Escaped(out), "ESC[1;1HAESC[1;3HC");
}

// A blank shows only its background, so its foreground is not worth a change;
// without colours it is (it decides the reverse video).
TEST(TerminalCellWriter, BlanksKeepTheForegroundInForce) {
  for (ColourMode mode : {ColourMode::Ansi16, ColourMode::Monochrome}) {
    TerminalScreen front = Screen(4, 1, ""), back = Screen(4, 1, "");
    ForgetTerminalScreen(front);
    back.At(0, 0) = TextCell('a', 0x0f);
    back.At(1, 0) = TextCell(' ', 0x07);
    back.At(2, 0) = TextCell('b', 0x0f);
    back.At(3, 0) = TextCell(' ', 0x70);
    TerminalWriter writer;
    std::string out;
    WriteScreenChanges(back, front, Look(mode), writer, out);
    EXPECT_EQ(Escaped(out), mode == ColourMode::Ansi16 ? "ESC[1;1HESC[0;97;40ma bESC[47m "
                                                       : "ESC[1;1HESC[0;1maESC[22m ESC[1mbESC[7;22m ")
        << int(mode);
  }
}

TEST(TerminalCellWriter, ControlCharactersNeverReachTheTerminal) {
  TerminalScreen front = Screen(3, 1, "");
  ForgetTerminalScreen(front);
  TerminalScreen back = Screen(3, 1, "");
  back.At(0, 0).ch = U'\x1b';
  back.At(1, 0).ch = U'\x9b';
  back.At(2, 0).ch = U'\a';
  TerminalWriter writer;
  std::string out;
  WriteScreenChanges(back, front, Look(ColourMode::Ansi16), writer, out);
  EXPECT_EQ(Escaped(out), "ESC[1;1HESC[0m   ");
}

TEST(TerminalCellWriter, CursorMovesOnlyWhenNeeded) {
  TerminalWriter writer;
  std::string out;
  MoveTerminalCursor(4, 2, writer, out);
  MoveTerminalCursor(4, 2, writer, out);
  EXPECT_EQ(Escaped(out), "ESC[3;5H");
}

// In a locale whose character set is not UTF-8 every byte written is one
// that character set has: a framed window, the menu's symbols and the
// simulation's dots keep their shapes as near as ASCII has them, and the PC's
// accented letters and symbols that Latin-1 (or Latin-9) has are written as
// its bytes.
TEST(TerminalCellWriter, NonUtf8LocaleWritesOnlyItsCharacterSet) {
  using Set = CellCharacterSet;
  // clang-format off
  struct Row {
    Set characterSet;
    std::string page;  // code page 437 bytes
    std::string shown;
  } rows[] = {
      {Set::Ascii, "\xC9\xCD\xCD\xBB", "+--+"},          // double frame, top
      {Set::Ascii, "\xBA  \xBA", "|  |"},                   // its sides
      {Set::Ascii, "\xDA\xC4\xC2\xC4\xBF", "+-+-+"},      // single frame with a joint
      {Set::Ascii, "\xB3\xC5\xB3", "|+|"},
      {Set::Ascii, "\xDB\xB0\xB1\xB2\xDC", "#.:##"},      // blocks and shades
      {Set::Ascii, "\x1A\x1B\x18\x19\x10\x11", "><^v><"},  // arrows and pointers
      {Set::Ascii, "Mass 8.64", "Mass 8.64"},
      {Set::Ascii, "\x82\x94\xFA", "??."},                  // letters ASCII lacks; the middle dot
      // Latin-1: é ü £ ± · ß µ ° ½ ¼ ¿ « » Ä Å Æ Ñ ¬ ² ÷ ¥ ¢ through their Unicode value.
      {Set::Latin1, "\x82\x81\x9C\xF1\xFA\xE1\xE6\xF8", "\xE9\xFC\xA3\xB1\xB7\xDF\xB5\xB0"},
      {Set::Latin1, "\xAB\xAC\xA8\xAE\xAF\x8E\x8F\x92\xA5", "\xBD\xBC\xBF\xAB\xBB\xC4\xC5\xC6\xD1"},
      {Set::Latin1, "\xAA\xFD\xF6\x9D\x9B", "\xAC\xB2\xF7\xA5\xA2"},
      // The rest keep their stand-ins: frames, blocks, f with hook, Greek.
      {Set::Latin1, "\xC9\xCD\xBB\xDB\x9F\xEA Mass", "+-+#?? Mass"},
      // Latin-9 gives ½ and ¼ bytes of their own to œ and Œ.
      {Set::Latin9, "\x82\xF1\xFA\xAB\xAC\xC4", "\xE9\xB1\xB7??" "-"},
  };
  // clang-format on
  for (const Row& row : rows) {
    TerminalScreen back = Screen(int(row.page.size()), 1, row.page),
                   front = Screen(int(row.page.size()), 1, "");
    ForgetTerminalScreen(front);
    TerminalLook look = Look(ColourMode::Ansi16);
    look.characterSet = row.characterSet;
    TerminalWriter writer;
    std::string out;
    WriteScreenChanges(back, front, look, writer, out);
    const std::string text = out.substr(out.rfind('m') + 1);
    EXPECT_EQ(text, row.shown) << Escaped(row.page);
    if (row.characterSet == Set::Ascii) {
      for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << Escaped(row.page);
    }
  }
  // The framebuffer's dots: a lit braille cell is a mark, a full column of
  // dots the panel's border line.
  EXPECT_EQ(AsciiStandIn(U'\u2800'), ' ');
  EXPECT_EQ(AsciiStandIn(U'\u2801'), '*');
  EXPECT_EQ(AsciiStandIn(U'\u2847'), '|');
  EXPECT_EQ(AsciiStandIn(U'\u2580'), '#');
}

TEST(TerminalCellWriter, Utf8Encoding) {
  std::string out;
  for (char32_t ch : {U'A', U'\u00e9', U'\u2500', U'\u28ff', U'\U0001F600'}) AppendUtf8(ch, out);
  EXPECT_EQ(out, "A\xc3\xa9\xe2\x94\x80\xe2\xa3\xbf\xf0\x9f\x98\x80");
}

}  // namespace
