// The emulated PC text console: an 80x25 page of (character, attribute) cells,
// a text window with a cursor, the current attribute, and text output that wraps
// and scrolls inside the window. Everything above the platform draws its text
// screens through these calls; the backends only show the page.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int TextPageBytes = ScreenColumns * ScreenRows * 2;  // 4000

// Colour numbers of the text console (the attribute's low nibble).
// clang-format off
enum TextColour : uint8_t {
  Black = 0, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};
// clang-format on
constexpr uint8_t BlinkBit = 0x80;

// The page itself, row by row from the top-left cell, character byte then
// attribute byte. Writable as one block (the screen stack copies it whole).
// Each call counts as a change; writes through a pointer kept from an earlier
// call are found when the screen is next presented.
uint8_t* TextPage();
// Where a cell (zero-based column and row) starts in the page: its character
// byte, the attribute byte after it.
constexpr int CellOffset(int column, int row) { return (row * ScreenColumns + column) * 2; }
// The page for reading only (backends, tests); unlike TextPage it does not count
// as a change.
const uint8_t* ShownTextPage();

// Text window by absolute 1-based corners. A rectangle that does not lie on the
// 80x25 screen is ignored; a valid one puts the cursor at the window's (1, 1).
void SetTextWindow(int left, int top, int right, int bottom);
// The window's corners as 16-bit values: zero-based column in the low byte,
// zero-based row in the high byte. Set with no check and no cursor move.
uint16_t WindowTopLeft();
uint16_t WindowBottomRight();
void SetWindowCorners(uint16_t topLeft, uint16_t bottomRight);

// Blanks in the current attribute over the whole window; cursor to (1, 1).
void ClearWindow();

// Cursor position relative to the window (1 = its left edge / top row).
// A position outside the window is ignored.
void GotoXY(int column, int row);
int WhereX();
int WhereY();

// Foreground: the low four bits of the colour, and bit 7 (blink) when the colour
// is above 15. Background: the low three bits. Or the whole attribute byte.
void SetTextColour(uint8_t colour);
void SetTextBackground(uint8_t colour);
void SetTextAttribute(uint8_t attribute);
uint8_t TextAttribute();

// Output at the cursor in the current attribute. Every byte is drawn as its
// glyph (a name holding control codes shows them, it does not steer the cursor).
// The cursor advances; past the window's right edge it goes to the next row, and
// past the bottom row the window scrolls up one row, the new row blank in the
// current attribute.
void WriteChar(uint8_t ch);
void WriteText(std::string_view text);
// A line end (CR LF): cursor to column 1 of the next row, scrolling at the bottom.
void WriteLine(std::string_view text = {});

// Hardware cursor shape, as the BIOS cursor-shape service takes it: the start
// and end scan lines. A start line with bit 5 set (0x20) hides the cursor.
void SetCursorShape(uint8_t startLine, uint8_t endLine);
bool HardwareCursorShown();
uint8_t CursorStartLine();
uint8_t CursorEndLine();

// The BIOS equipment word: bits 4-5 both set mean an 80x25 monochrome adapter.
uint16_t EquipmentWord();

// For backends: the cursor's absolute 1-based screen position.
int CursorScreenColumn();
int CursorScreenRow();

// The page shown last, as text for the shell the program was started from: the
// rows down to the last one that is not blank, trailing blanks cut, each code
// as its Unicode character in UTF-8 (0 and 255 as blanks) and each row ended
// with lineEnd. After "Quit" these are the two closing lines.
std::string ShownPageText(std::string_view lineEnd);

// Bumped on every change to the page, the cursor or its shape, so a backend can
// tell whether it has anything new to show.
uint64_t ConsoleGeneration();
