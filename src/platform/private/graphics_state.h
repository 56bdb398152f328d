// The graphics adapter's state, shared by the mode and viewport calls
// (graphics.cpp) and the drawing calls (drawing.cpp). Platform-internal.
#pragma once
#ifndef CORVALEN_PLATFORM_INSIDE
#error "graphics_state.h belongs to the platform; use platform/graphics.h"
#endif
#include <cstdint>
#include <string_view>
#include <vector>

struct PixelRect {
  int64_t left, top, right, bottom;  // absolute, inclusive; empty when left > right
};

struct GraphicsState {
  bool cgaAdapter = false;
  bool inGraphics = false;
  bool initialised = false;  // between InitGraph and CloseGraph
  int16_t driver = 0;
  int16_t mode = 0;
  int width = 0, height = 0;
  int colours = 16;  // 16, or 4 / 2 in the CGA modes
  uint16_t xAspect = 10000, yAspect = 10000;
  std::vector<uint8_t> pixels;
  PixelRect viewport{0, 0, -1, -1};
  bool clip = true;
  uint8_t colour = 15;
  uint8_t fillColour = 15;
  uint16_t fillPattern = 1;
  uint64_t generation = 1;
};

extern GraphicsState graphics;

// Where drawing may land: the viewport when clipping is on, the screen always.
PixelRect ClipRect();
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
// A colour number as the mode holds it. Colour numbers past the mode's count
// wrap round (CGA colour 7 is 3, VGA 17 is 1): the adapter keeps only the low
// bits of a pixel value. Every mode's count is a power of two, so a mask
// does it without a division on every pixel.
inline uint8_t ModeColour(uint16_t colour) {
  const unsigned count = unsigned(graphics.colours);
  return uint8_t((count & (count - 1)) == 0 ? colour & (count - 1) : colour % count);
}
// Plots one absolute pixel if it lies inside the rectangle (which must lie on
// the framebuffer).
inline void PlotClipped(int64_t x, int64_t y, const PixelRect& clip, uint8_t colour) {
  if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
  graphics.pixels[size_t(y) * size_t(graphics.width) + size_t(x)] = colour;
}
void FillRect(const PixelRect& rect, uint8_t colour);
void GraphicsChanged();

// The drawn-text list for the terminal backend.
void RetireTextsOver(const PixelRect& box);
void NoteText(int64_t x, int64_t y, std::string_view text, uint8_t colour, const PixelRect& clip);
void ClearDrawnTexts();
