#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/terminal/terminal_cells.h"

namespace {

// A small framebuffer owned by the test.
struct Pixels {
  int width, height;
  std::vector<uint8_t> data;
  bool cga = false;
  Pixels(int w, int h, uint8_t colour = 0) : width(w), height(h), data(size_t(w) * size_t(h), colour) {}
  void Set(int x, int y, uint8_t colour) { data[size_t(y) * size_t(width) + size_t(x)] = colour; }
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(x, y, colour);
  }
  // Draws the text with the 8x8 glyphs as OutTextXY does, clipped to the buffer.
  DrawnText Text(int x, int y, const std::string& text, uint8_t colour, int clipRight = 1 << 30) {
    for (size_t i = 0; i < text.size(); ++i)
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
          int px = x + 8 * int(i) + gx, py = y + gy;
          if ((Font8x8[uint8_t(text[i])][gy] & (0x80 >> gx)) && px < width && py < height && px <= clipRight)
            Set(px, py, colour);
        }
    return {x, y, colour, text};
  }
  FrameBuffer Frame() const { return {width, height, data.data(), cga, cga ? 4 : 16}; }
};

TerminalScreen Render(const Pixels& pixels, int columns, int rows, const std::vector<DrawnText>& texts = {},
                      FrameBufferLook look = {}) {
  TerminalScreen screen;
  ResizeTerminalScreen(screen, columns, rows);
  FrameBufferCells(pixels.Frame(), texts, look, screen);
  return screen;
}

// The characters of a row as UTF-8.
std::string Row(const TerminalScreen& screen, int row) {
  std::string s;
  for (int c = 0; c < screen.columns; ++c) AppendUtf8(screen.At(c, row).ch, s);
  return s;
}

TEST(TerminalFrameBufferCells, SingleLitPixelStaysVisible) {
  // 16x16 pixels on 4x2 braille cells (8x8 dots): each dot covers 2x2 pixels.
  struct Case {
    int x, y;
    int column, row;
    char32_t ch;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0, 0, U'\u2801'},  {1, 1, 0, 0, U'\u2801'},  {2, 0, 0, 0, U'\u2808'},
      {5, 9, 1, 1, U'\u2801'},  {15, 15, 3, 1, U'\u2880'}, {0, 6, 0, 0, U'\u2840'},
  };
  // clang-format on
  for (const Case& c : cases) {
    Pixels pixels(16, 16);
    pixels.Set(c.x, c.y, 14);
    TerminalScreen screen = Render(pixels, 4, 2);
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column) {
        bool lit = column == c.column && row == c.row;
        TerminalCell expected = lit ? TerminalCell{c.ch, 14, 0, false} : TerminalCell{U' ', 0, 0, false};
        EXPECT_EQ(screen.At(column, row), expected)
            << "pixel " << c.x << "," << c.y << " cell " << column << "," << row;
      }
  }
}

TEST(TerminalFrameBufferCells, PictureKeepsItsProportions) {
  struct Case {
    int width, height;
    double pixelAspect;
    int columns, rows;  // of the picture on an 8x4 screen (16x16 dots)
  };
  // clang-format off
  const Case cases[] = {
      {32, 32, 1.0, 8, 4},
      {32, 16, 1.0, 8, 2},   // wider than high: the rows below stay blank
      {16, 32, 1.0, 4, 4},   // higher than wide: the columns to the right stay blank
      {32, 32, 0.5, 4, 4},   // pixels twice as tall as wide
      {640, 480, 1.0, 8, 3}, // 16 x 12 dots
  };
  // clang-format on
  for (const Case& c : cases) {
    Pixels pixels(c.width, c.height, 1);
    FrameBufferLook look;
    look.pixelAspect = c.pixelAspect;
    TerminalScreen screen = Render(pixels, 8, 4, {}, look);
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 8; ++column) {
        bool inside = column < c.columns && row < c.rows;
        EXPECT_EQ(screen.At(column, row).bg, inside ? 1 : TerminalDefaultColour)
            << c.width << "x" << c.height << " aspect " << c.pixelAspect << " cell " << column << "," << row;
      }
  }
}

// The simulation's status panel is grey to the framebuffer's right edge; on a
// terminal wider than the 4:3 picture its grey, blank lines included, goes on
// to the terminal's edge, and the plot's black rows stay black.
TEST(TerminalFrameBufferCells, PanelGreyReachesTheRightEdgeAtEverySize) {
  const int sizes[][2] = {{80, 24}, {80, 25}, {100, 30}, {200, 50}};
  for (const auto& size : sizes) {
    Pixels pixels(640, 480, 0);
    pixels.Fill(480, 0, 639, 479, 7);  // the panel
    pixels.Fill(480, 0, 480, 479, 8);  // its border line
    pixels.Text(490, 10, "Display", 8);
    TerminalScreen screen = Render(pixels, size[0], size[1]);
    ExtendPictureToTheRightEdge(screen);
    const std::string label = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    for (int row = 0; row < screen.rows; ++row) {
      const TerminalCell& last = screen.At(screen.columns - 1, row);
      if (screen.At(0, row) == TerminalCell{}) {
        EXPECT_EQ(last, TerminalCell{}) << label << " row " << row << ": below the picture";
        continue;
      }
      EXPECT_EQ(last, (TerminalCell{U' ', 7, 7, false})) << label << " row " << row;
    }
  }
}

TEST(TerminalFrameBufferCells, SmallFrameBufferIsEnlargedWithoutGaps) {
  Pixels pixels(2, 2);
  pixels.Set(1, 0, 12);
  TerminalScreen screen = Render(pixels, 4, 2);  // 8x8 dots: a pixel is 4x4 dots
  for (int column = 0; column < 4; ++column) {
    uint8_t colour = column >= 2 ? 12 : 0;
    EXPECT_EQ(screen.At(column, 0), (TerminalCell{U' ', colour, colour, false})) << column;
    EXPECT_EQ(screen.At(column, 1), (TerminalCell{U' ', 0, 0, false})) << column;
  }
}

TEST(TerminalFrameBufferCells, CellColoursFollowThePixels) {
  struct Case {
    const char* what;
    struct Pixel {
      int x, y;
      uint8_t colour;
    };
    std::vector<Pixel> pixels;  // in the cell of 2x4 pixels at the top left
    uint8_t background;
    TerminalCell cell;
  };
  const Case cases[] = {
      {"empty", {}, 0, {U' ', 0, 0, false}},
      {"the panel's fill is a background", {}, 7, {U' ', 7, 7, false}},
      {"a border on the panel", {{0, 0, 8}, {0, 1, 8}}, 7, {U'\u2803', 8, 7, false}},
      {"a body's pixel beats its trail", {{0, 0, 8}, {1, 0, 14}, {0, 1, 8}}, 0, {U'\u280b', 14, 0, false}},
      {"a cell mostly lit", {{0, 0, 0}, {1, 3, 0}}, 4, {U'\u2881', 0, 4, false}},
  };
  for (const Case& c : cases) {
    Pixels pixels(4, 8, c.background);
    for (auto [x, y, colour] : c.pixels) pixels.Set(x, y, colour);
    TerminalScreen screen = Render(pixels, 2, 2);  // 4x8 dots: one pixel a dot
    EXPECT_EQ(screen.At(0, 0), c.cell) << c.what;
  }
}

TEST(TerminalFrameBufferCells, CgaColoursShowAsPcColours) {
  Pixels pixels(4, 8);
  pixels.cga = true;
  pixels.Set(0, 0, 3);
  pixels.Fill(0, 4, 3, 7, 2);
  pixels.Set(2, 0, 0x17);  // only the mode's two low bits count
  const Rgb cgaPalette0[4] = {{0, 0, 0}, {0, 170, 0}, {170, 0, 0}, {170, 85, 0}};
  const Rgb pcPalette[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                             {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                             {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                             {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  FrameBufferLook look;
  NearestPcColours(cgaPalette0, 4, pcPalette, look.colourMap);
  EXPECT_EQ(std::vector<uint8_t>(look.colourMap, look.colourMap + 4), (std::vector<uint8_t>{0, 2, 4, 6}));
  TerminalScreen screen = Render(pixels, 2, 2, {}, look);  // one pixel a dot
  EXPECT_EQ(screen.At(0, 0), (TerminalCell{U'\u2801', 6, 0, false}));
  EXPECT_EQ(screen.At(0, 1), (TerminalCell{U' ', 4, 4, false}));
  EXPECT_EQ(screen.At(1, 0), (TerminalCell{U'\u2801', 6, 0, false}));
}

TEST(TerminalFrameBufferCells, HalfBlocksShowTwoColoursACell) {
  Pixels pixels(2, 4);
  pixels.Set(0, 0, 14);         // cell 0,0: top half yellow
  pixels.Set(1, 3, 9);          // cell 1,1: bottom half light blue
  pixels.Fill(0, 2, 0, 3, 10);  // cell 0,1: all light green
  FrameBufferLook look;
  look.pixelCells = PixelCells::HalfBlock;
  TerminalScreen screen = Render(pixels, 2, 2, {}, look);  // 2x4 blocks, one pixel each
  EXPECT_EQ(screen.At(0, 0), (TerminalCell{U'\u2580', 14, 0, false}));
  EXPECT_EQ(screen.At(1, 0), (TerminalCell{U' ', 0, 0, false}));
  EXPECT_EQ(screen.At(0, 1), (TerminalCell{U' ', 10, 10, false}));
  EXPECT_EQ(screen.At(1, 1), (TerminalCell{U'\u2580', 0, 9, false}));
}

// The status panel: lines 10 pixels apart, closer than a terminal row, each on
// a row of its own in their order; the glyphs' pixels are not drawn as dots.
TEST(TerminalFrameBufferCells, PanelLinesGetARowEach) {
  Pixels pixels(160, 96);
  pixels.Fill(100, 0, 159, 95, 7);
  // clang-format off
  std::vector<DrawnText> texts = {
      pixels.Text(105, 10, "Width:", 8),
      pixels.Text(105, 0, "Display", 8),
      pixels.Text(105, 20, "Sun", 8),
      pixels.Text(105, 30, "Mode:", 8),
      pixels.Text(105, 60, "Body:", 8),
  };
  // clang-format on
  // 160x96 pixels on 40x12 cells (80x48 dots): 2 pixels a dot, rows of 8 pixels.
  TerminalScreen screen = Render(pixels, 40, 12, texts);
  const std::vector<std::string> expected = {"Display", "Width:", "Sun", "Mode:", "", "", "", "Body:", ""};
  for (int row = 0; row < int(expected.size()); ++row) {
    std::string shown;
    for (int c = 26; c < 40; ++c) AppendUtf8(screen.At(c, row).ch, shown);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), expected[size_t(row)]) << "row " << row;
  }
  EXPECT_EQ(screen.At(26, 0), (TerminalCell{U'D', 8, 7, false}));
  EXPECT_EQ(screen.At(25, 0), (TerminalCell{U' ', 7, 7, false}));
}

TEST(TerminalFrameBufferCells, LabelStandsAtItsPlaceAndHidesItsPixels) {
  Pixels pixels(80, 48);
  pixels.Set(10, 20, 14);                                         // the body
  std::vector<DrawnText> texts = {pixels.Text(15, 20, "E", 14)};  // its label
  TerminalScreen screen = Render(pixels, 40, 12, texts);          // one pixel a dot
  EXPECT_EQ(screen.At(5, 5), (TerminalCell{U'\u2801', 14, 0, false}));
  EXPECT_EQ(screen.At(7, 5), (TerminalCell{U'E', 14, 0, false}));
  for (int c = 8; c < 12; ++c) EXPECT_EQ(screen.At(c, 5).ch, U' ') << c;
  for (int c = 6; c < 12; ++c) EXPECT_EQ(screen.At(c, 6).ch, U' ') << c;
}

TEST(TerminalFrameBufferCells, LabelInItsBodysCellMovesOnACell) {
  Pixels pixels(240, 144);
  pixels.Set(6, 24, 10);                                          // the body: cell 1, row 2
  std::vector<DrawnText> texts = {pixels.Text(11, 24, "M", 10)};  // its label would start there too
  TerminalScreen screen = Render(pixels, 40, 12, texts);          // 6 pixels a cell
  EXPECT_EQ(screen.At(1, 2), (TerminalCell{U'\u2801', 10, 0, false}));
  EXPECT_EQ(screen.At(2, 2), (TerminalCell{U'M', 10, 0, false}));
}

TEST(TerminalFrameBufferCells, LabelAtTheViewportsEdgeStaysInsideIt) {
  // 6 pixels a cell: the plot is cells 0-19 (clipped at x 119), the panel's
  // border is at x 120, in cell 20.
  Pixels pixels(240, 144);
  pixels.Fill(121, 0, 239, 143, 7);
  pixels.Fill(120, 0, 120, 143, 8);
  pixels.Set(114, 24, 11);                               // the body, in the plot's last cell
  DrawnText label = pixels.Text(119, 24, "U", 11, 119);  // only its first column drawn
  label.clipRight = 119;
  label.clipBottom = 143;
  TerminalScreen screen = Render(pixels, 40, 12, {label});
  // Moving on a cell would put it on the panel's border, outside its viewport.
  EXPECT_EQ(screen.At(19, 2).ch, U'U');
  EXPECT_EQ(screen.At(20, 2).ch, screen.At(20, 3).ch);  // the border as in every row
}

TEST(TerminalFrameBufferCells, TextNeverStandsOnItsOwnColour) {
  Pixels pixels(80, 48);
  pixels.Fill(40, 0, 79, 47, 7);
  pixels.Fill(40, 0, 41, 47, 8);  // the panel's border, a whole cell wide here
  std::vector<DrawnText> texts = {pixels.Text(40, 0, "Ab", 8)};
  TerminalScreen screen = Render(pixels, 40, 12, texts);  // one pixel a dot
  EXPECT_EQ(screen.At(20, 0), (TerminalCell{U'A', 8, 7, false}));
  EXPECT_EQ(screen.At(21, 0), (TerminalCell{U'b', 8, 7, false}));
  EXPECT_EQ(screen.At(20, 1), (TerminalCell{U' ', 8, 8, false}));
}

TEST(TerminalFrameBufferCells, ClippedCharactersAreNotShown) {
  Pixels pixels(80, 48);
  std::vector<DrawnText> texts = {
      pixels.Text(0, 0, "Jupiter", 2, 23),  // clipped after three glyphs
      {0, 16, 3, "gone"},                   // its pixels were drawn over
  };
  TerminalScreen screen = Render(pixels, 40, 12, texts);
  EXPECT_EQ(Row(screen, 0).substr(0, 8), "Jup     ");
  EXPECT_EQ(Row(screen, 4).substr(0, 8), "        ");
}

// Framebuffers, screens and texts of every size and place, as a terminal of
// any size and a program drawing anywhere give them: everything stays on the
// screen's cells (the address sanitizer sees each access).
TEST(TerminalFrameBufferCells, AnySizesAndTextPlacesStayOnTheScreen) {
  std::mt19937 random(5);
  const int places[] = {INT_MIN, -100000, -9, -1, 0, 1, 7, 319, 639, 640, 100000, INT_MAX};
  auto place = [&]() {
    return random() % 2 ? places[random() % std::size(places)] : int(random() % 700) - 30;
  };
  for (int round = 0; round < 300; ++round) {
    Pixels pixels(1 + int(random() % 700), 1 + int(random() % 500));
    for (int i = 0; i < 200; ++i)
      pixels.Set(int(random() % unsigned(pixels.width)), int(random() % unsigned(pixels.height)),
                 uint8_t(random()));
    std::vector<DrawnText> texts;
    for (int t = int(random() % 6); t > 0; --t) {
      DrawnText text{place(), place(), uint8_t(random()), std::string(random() % 30, char(random()))};
      text.clipLeft = place(), text.clipTop = place(), text.clipRight = place(), text.clipBottom = place();
      texts.push_back(text);
    }
    FrameBufferLook look;
    look.pixelCells = random() % 2 ? PixelCells::Braille : PixelCells::HalfBlock;
    look.pixelAspect = random() % 3 ? 1.0 : 0.4 + (random() % 100) / 40.0;
    TerminalScreen screen = Render(pixels, 1 + int(random() % 300), 1 + int(random() % 100), texts, look);
    ASSERT_EQ(screen.cells.size(), size_t(screen.columns) * size_t(screen.rows));
  }
}

// A click on a cell must find a pixel that the drawing shows in that very cell:
// the pixel found, lit alone, lights that cell and no other; a cell beside or
// below the picture finds none.
TEST(TerminalFrameBufferCells, TheCellsPixelIsDrawnInThatCell) {
  struct Case {
    int width, height;
    double pixelAspect;
    PixelCells kind;
    int columns, rows;
    // Half a cell's pixels, rounded up: a cell covers per-cell dots times
    // pixels / dots of the picture (640x480 on 80x25 braille: 133x100 dots,
    // so 2 * 640 / 133 = 9.6 pixels across and 4 * 480 / 100 = 19.2 down).
    int spanX, spanY;
  };
  // clang-format off
  const Case cases[] = {
      {640, 480, 1.0, PixelCells::Braille, 80, 25, 5, 10},     // shrunk, columns to the right left blank
      {640, 350, 1.37, PixelCells::Braille, 100, 40, 4, 9},    // EGA's tall pixels on a big terminal
      {320, 200, 1.2, PixelCells::HalfBlock, 80, 25, 2, 5},    // the Linux console's half blocks
      {640, 200, 2.4, PixelCells::HalfBlock, 81, 26, 4, 20},   // CGA: ten half blocks high
      {16, 16, 1.0, PixelCells::Braille, 8, 4, 1, 2},          // enlarged: a pixel spans several dots
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                 std::to_string(c.columns) + "x" + std::to_string(c.rows));
    FrameBufferLook look;
    look.pixelAspect = c.pixelAspect;
    look.pixelCells = c.kind;
    const TerminalScreen blank = Render(Pixels(c.width, c.height), c.columns, c.rows, {}, look);
    int found = 0;
    for (int row = 0; row < c.rows; ++row)
      for (int column = 0; column < c.columns; ++column) {
        int x = -1, y = -1, spanX = -1, spanY = -1;
        const bool onPicture = blank.At(column, row).bg != TerminalDefaultColour;
        ASSERT_EQ(FrameBufferPixelOfCell(c.width, c.height, look, c.columns, c.rows, column, row, x, y, spanX,
                                         spanY),
                  onPicture)
            << "cell " << column << "," << row;
        if (!onPicture) continue;
        ++found;
        if (column == 1 && row == 1) {
          EXPECT_EQ(spanX, c.spanX);
          EXPECT_EQ(spanY, c.spanY);
        }
        // Every cell would be slow for the big cases; every seventh shows a fault as well.
        if ((column + row) % 7 != 0) continue;
        Pixels pixels(c.width, c.height);
        pixels.Set(x, y, 14);
        const TerminalScreen screen = Render(pixels, c.columns, c.rows, {}, look);
        for (int r = 0; r < c.rows; ++r)
          for (int col = 0; col < c.columns; ++col)
            EXPECT_EQ(screen.At(col, r) != blank.At(col, r), col == column && r == row)
                << "cell " << column << "," << row << " pixel " << x << "," << y << " lit cell " << col << ","
                << r;
      }
    EXPECT_GT(found, 0);
  }
  int x = 0, y = 0, spanX = 0, spanY = 0;
  EXPECT_FALSE(FrameBufferPixelOfCell(640, 480, {}, 80, 25, -1, 3, x, y, spanX, spanY));
  EXPECT_FALSE(FrameBufferPixelOfCell(0, 480, {}, 80, 25, 1, 3, x, y, spanX, spanY));
}

}  // namespace
