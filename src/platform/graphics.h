// The emulated graphics adapter: an indexed framebuffer with the classic PC
// graphics calls. Coordinates after SetViewPort are relative to the viewport;
// with clipping on nothing is drawn outside it, and nothing is ever written
// outside the framebuffer, whatever the coordinates.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int16_t DetectDriver = 0;
constexpr int16_t CgaDriver = 1;
constexpr int16_t VgaDriver = 9;
constexpr int16_t CgaC0Mode = 0;  // 320x200, four colours, palette 0
constexpr int16_t VgaHiMode = 2;  // 640x480, sixteen colours
constexpr uint16_t SolidLn = 0, NormWidth = 1, SolidFill = 1;

// Detects the adapter (driver 0 asks for detection) and enters its highest mode.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view driverPath);
int16_t GetMaxMode();
// Graphics on in the given mode: screen cleared, viewport the whole screen.
void SetGraphMode(int16_t mode);
// Back to text mode on a blank text page.
void RestoreCrtMode();
// Graphics released for good.
void CloseGraph();
bool InGraphicsMode();

void GetAspectRatio(uint16_t& xAspect, uint16_t& yAspect);
int GetMaxX();
int GetMaxY();

void ClearDevice();
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
void SetColor(uint16_t colour);
void SetFillStyle(uint16_t pattern, uint16_t colour);
void Bar(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, uint16_t colour);
// Many pixels in one call, each as PutPixel draws it, in order: a plot of
// a dozen dots a frame pays for the clipping and the bookkeeping once.
struct PixelDot {
  int x, y;
  uint16_t colour;
};
void PutPixels(const PixelDot* dots, size_t count);
// Outline with horizontal radius r and vertical radius r * xAspect / yAspect.
void Circle(int x, int y, uint16_t radius);
// 8x8 glyphs, top-left corner of the first at (x, y), in the current colour.
void OutTextXY(int x, int y, std::string_view text);

// For backends and tests: the framebuffer, one colour index per pixel, row by row.
struct FrameBuffer {
  int width = 0, height = 0;
  const uint8_t* pixels = nullptr;
  bool cga = false;  // colours index CGA palette 0 rather than the 16 PC colours
  int colours = 16;  // 16 (PC colours), 4 (CGA palette 0) or 2 (black and white)
};
FrameBuffer CurrentFrameBuffer();
// Bumped on every change to the framebuffer or the drawn texts.
uint64_t GraphicsGeneration();

// Text drawn with OutTextXY and still standing, so a backend that cannot show
// pixels finely (the terminal) can show the words as characters. A text drawn
// again at the same place in colour 0 (the program's way of wiping it), a clear
// of the screen or viewport over it, or a Bar over it retires it.
struct DrawnText {
  int x = 0, y = 0;  // absolute screen pixel of the first glyph's top-left corner
  uint8_t colour = 0;
  std::string text;
  // The clip rectangle it was drawn in (absolute, inclusive): parts of the text
  // outside it were not drawn.
  int clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
};
const std::vector<DrawnText>& DrawnTexts();
