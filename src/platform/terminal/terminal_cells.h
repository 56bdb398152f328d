// The terminal as a grid of character cells: what the console looks like in
// terminal terms (text page or framebuffer turned into cells), and the output
// that brings the terminal from one grid to the next with as few bytes as it can.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/palette.h"

// How the terminal shows colours.
enum class ColourMode {
  Monochrome,  // no colours: reverse video and bold keep highlights visible
  Ansi16,      // the 8 + 8 standard colours (SGR 30-37, 90-97, 40-47, 100-107)
  Palette256,  // the nearest colours of the xterm 256-colour cube and grey ramp
  TrueColour,  // the PC's colours exactly (SGR 38;2 and 48;2)
};

// The character set the locale writes cells in.
enum class CellCharacterSet {
  Utf8,    // UTF-8, or the C/POSIX locale, taken to be UTF-8
  Latin1,  // ISO-8859-1: the PC's accented letters and symbols below U+0100 as their byte
  Latin9,  // ISO-8859-15: as Latin-1 but for the eight bytes it gives other characters
  Ascii,   // any other: ASCII stand-ins only
};

struct TerminalLook {
  ColourMode colourMode = ColourMode::Ansi16;
  bool blink = true;             // the terminal has SGR 5
  const Rgb* palette = nullptr;  // the 16 PC colours; needed by every mode but Ansi16
  // Outside UTF-8, what the character set lacks (frames, blocks, most
  // symbols) is written as ASCII stand-ins.
  CellCharacterSet characterSet = CellCharacterSet::Utf8;
};

// The ASCII character that stands for a cell's character on a terminal whose
// character set is not UTF-8: lines for frames, '#' for blocks, '*' for dots.
char AsciiStandIn(char32_t ch);
// The byte of ISO-8859-1 (Latin1) or ISO-8859-15 (Latin9) that shows the
// character, or -1 when that character set has none for it.
int LatinByte(char32_t ch, CellCharacterSet characterSet);

// A colour number that stands for the terminal's own default colour.
constexpr uint8_t TerminalDefaultColour = 0xff;

struct TerminalCell {
  char32_t ch = U' ';
  uint8_t fg = TerminalDefaultColour;  // PC colour numbers 0-15
  uint8_t bg = TerminalDefaultColour;
  bool blink = false;
  bool operator==(const TerminalCell&) const = default;
};

struct TerminalScreen {
  int columns = 0, rows = 0;
  std::vector<TerminalCell> cells;  // row by row
  TerminalCell& At(int column, int row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
  const TerminalCell& At(int column, int row) const {
    return cells[size_t(row) * size_t(columns) + size_t(column)];
  }
};

// Every cell blank in the terminal's default colours.
void ResizeTerminalScreen(TerminalScreen& screen, int columns, int rows);
// Every cell unlike anything a screen holds, so that the next write redraws all.
void ForgetTerminalScreen(TerminalScreen& screen);

// The 80x25 text page (character and attribute bytes) at the screen's top left;
// the rest of a larger screen blank. Codes 0 and 255 show as blanks. On a
// screen of 24 rows one page row is left out (see OmittedPageRow), and its
// index returned; -1 when none is. cursorRow: the cursor's 0-based page row,
// kept on the screen, or -1.
int TextPageCells(const uint8_t* page, TerminalScreen& screen, int cursorRow = -1);
// The page row (0-based) a terminal row shows, given the row TextPageCells
// left out (-1 for none): the rows below it show the page's next.
int PageRowOfTerminalRow(int terminalRow, int omittedRow);
// The page row a 24-row screen leaves out: the lowest row that shows nothing
// (blanks on one background) other than the cursor's; on a page without one,
// the last row, or the first when the cursor is on the last.
int OmittedPageRow(const uint8_t* page, int cursorRow);
TerminalCell TextCell(uint8_t ch, uint8_t attribute);
// The state line (platform/status.h) on the screen's row, in the terminal's
// own colours, the rest of the row blank; cut one short of the last column,
// which a terminal may wrap at. A row outside the screen is left alone.
void StatusCells(std::string_view line, TerminalScreen& screen, int row);
// The rows a picture of dots may fill on a screen of `screenRows`: all of them
// up to the page's 25; below the page's rows the state line's row is kept. In
// a screen of up to 30 rows the picture keeps to the page's 25, so the state
// line stays on row 26 as in text mode and under an image, at the cost of at
// most 4 rows of picture; a taller screen's picture grows, the line below it.
int PictureRowsOfScreen(int screenRows);

// What the output stream has left the terminal in: where its cursor stands
// (-1: not known) and the style of the last cell written (not known at first).
struct TerminalWriter {
  int column = -1, row = -1;
  bool styleKnown = false;
  TerminalCell style;
};

// The SGR sequence that changes the terminal's style from `writer`'s to the
// cell's colours and blink, empty when nothing changes for this look.
std::string StyleChange(const TerminalWriter& writer, const TerminalCell& cell, const TerminalLook& look);

// Appends to `out` what turns the terminal from `front` into `back`: per row
// only the cells that changed, styles only where they change. Then `front`
// equals `back`. Pre: both have the same size.
void WriteScreenChanges(const TerminalScreen& back, TerminalScreen& front, const TerminalLook& look,
                        TerminalWriter& writer, std::string& out);

// On a terminal wider than the grid kept of it (`terminalColumns` beyond
// `back`'s), each row goes on to the terminal's edge in the background of its
// last cell (the status panel's grey, or the default): erased there whenever
// that changes, so the rest of a very wide row costs a few bytes and no cells.
// `shownBeyond` holds, per row, the colour the terminal shows there
// (UnknownColour where it is not known, as after a clear).
constexpr uint8_t UnknownColour = 0xfe;
void WriteBeyondTheGrid(const TerminalScreen& back, int terminalColumns, std::vector<uint8_t>& shownBeyond,
                        const TerminalLook& look, TerminalWriter& writer, std::string& out);

// Appends the cursor movement to the 0-based column and row.
void MoveTerminalCursor(int column, int row, TerminalWriter& writer, std::string& out);

// How the framebuffer is drawn with characters.
enum class PixelCells {
  Braille,    // 2 x 4 dots a cell, in the cell's foreground over its background
  HalfBlock,  // 1 x 2 blocks a cell (upper half block in two colours), for fonts without braille
};

struct FrameBufferLook {
  PixelCells pixelCells = PixelCells::Braille;
  double pixelAspect = 1.0;  // width / height of one framebuffer pixel
  // The PC colour each framebuffer colour shows as (see NearestPcColours).
  uint8_t colourMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

// For each of a mode's colours, the nearest of the 16 PC colours.
void NearestPcColours(const Rgb* modePalette, int colours, const Rgb* pcPalette, uint8_t colourMap[16]);

// The framebuffer scaled, keeping its proportions, to the largest picture
// that fits the screen, at the screen's top left. A cell's dot is lit when any
// pixel it covers differs from the cell's background (the colour most of its
// pixels have), so that a single lit pixel stays visible. The texts drawn with
// OutTextXY show as characters at the matching place; texts standing one
// above the other at the same x each get a row of their own.
void FrameBufferCells(const FrameBuffer& frame, const std::vector<DrawnText>& texts,
                      const FrameBufferLook& look, TerminalScreen& screen);

// The framebuffer pixel under the middle of a terminal cell (0-based) of a
// screen `columns` by `rows` showing the picture as FrameBufferCells draws it,
// and how many pixels the cell reaches either side of it; false for a cell
// beside or below the picture.
bool FrameBufferPixelOfCell(int frameWidth, int frameHeight, const FrameBufferLook& look, int columns,
                            int rows, int column, int row, int& x, int& y, int& spanX, int& spanY);
// On a screen wider than the picture: each row's colour at the picture's right
// edge (the status panel's grey) goes on, blank, to the screen's right edge.
void ExtendPictureToTheRightEdge(TerminalScreen& screen);
