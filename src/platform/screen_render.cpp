// The screen's pictures: the text page in the 8x16 font, or the framebuffer.
#include "platform/screen_render.h"

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

constexpr int CellHeight = 16;

void SetPixel(RgbImage& image, int x, int y, const Rgb& colour) {
  uint8_t* p = image.rgb.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 3;
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

// One row of a cell's dots, cellWidth wide: VGA's ninth column repeats the
// eighth for the line-drawing codes so that frames join up, else stays blank.
unsigned CellRowDots(uint8_t code, int row, int cellWidth) {
  unsigned dots = Font8x16[code][row];
  if (cellWidth == 9) dots = (dots << 1) | ((code >= 192 && code <= 223) ? (dots & 1) : 0);
  return dots;
}

}  // namespace

RgbImage RenderTextPage(int cellWidth, bool cursorOn, bool blinkOn) {
  RgbImage image;
  RenderTextPageInto(image, cellWidth, cursorOn, blinkOn);
  return image;
}

void RenderTextPageInto(RgbImage& image, int cellWidth, bool cursorOn, bool blinkOn) {
  if (cellWidth != 9) cellWidth = 8;
  image.width = ScreenColumns * cellWidth;
  image.height = ScreenRows * CellHeight;
  // Every pixel is written below; the buffer of an earlier picture is reused.
  image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
  const uint8_t* page = ShownTextPage();
  const bool showCursor = cursorOn && HardwareCursorShown();
  const int cursorColumn = CursorScreenColumn() - 1, cursorRow = CursorScreenRow() - 1;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      const uint8_t code = page[CellOffset(column, row)];
      const uint8_t attribute = page[CellOffset(column, row) + 1];
      const Rgb& fore = PcPalette[attribute & 0x0F];
      const Rgb& back = PcPalette[(attribute >> 4) & 0x07];
      const bool hidden = (attribute & BlinkBit) && !blinkOn;
      const bool cursorHere = showCursor && column == cursorColumn && row == cursorRow;
      for (int y = 0; y < CellHeight; ++y) {
        unsigned dots = hidden ? 0 : CellRowDots(code, y, cellWidth);
        // The cursor: an underline over the cell's two bottom lines.
        if (cursorHere && y >= CellHeight - 2) dots = ~0u;
        for (int x = 0; x < cellWidth; ++x) {
          const bool on = dots & (1u << (cellWidth - 1 - x));
          SetPixel(image, column * cellWidth + x, row * CellHeight + y, on ? fore : back);
        }
      }
    }
  }
}

RgbImage RenderFrameBuffer() {
  RgbImage image;
  const FrameBuffer fb = CurrentFrameBuffer();
  if (!fb.pixels) return image;
  image.width = fb.width;
  image.height = fb.height;
  image.rgb.resize(size_t(fb.width) * size_t(fb.height) * 3);
  const Rgb* palette = FrameBufferPalette(fb);
  const int colours = fb.colours > 0 ? fb.colours : 16;
  // Every byte value's colour looked up once: the window renders this picture
  // on every step of a running simulation.
  Rgb colourOf[256];
  for (int value = 0; value < 256; ++value) colourOf[value] = palette[value % colours];
  const size_t count = size_t(fb.width) * size_t(fb.height);
  uint8_t* to = image.rgb.data();
  for (size_t i = 0; i < count; ++i, to += 3) {
    const Rgb& colour = colourOf[fb.pixels[i]];
    to[0] = colour.r;
    to[1] = colour.g;
    to[2] = colour.b;
  }
  return image;
}

bool ScreenBlinks() {
  if (InGraphicsMode()) return false;
  if (HardwareCursorShown()) return true;
  const uint8_t* page = ShownTextPage();
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      if (page[CellOffset(column, row) + 1] & BlinkBit) return true;
  return false;
}

RgbImage RenderScreen(int cellWidth) {
  if (InGraphicsMode()) return RenderFrameBuffer();
  return RenderTextPage(cellWidth, true, true);
}

double ScreenPixelAspect(int cellWidth) {
  if (InGraphicsMode()) {
    uint16_t xAspect = 0, yAspect = 0;
    GetAspectRatio(xAspect, yAspect);
    return yAspect ? double(xAspect) / double(yAspect) : 1.0;
  }
  // The page fills a 4:3 screen: 80 cells across, 25 rows of 16 lines down.
  const double width = ScreenColumns * (cellWidth == 9 ? 9 : 8), height = ScreenRows * CellHeight;
  return (4.0 / width) / (3.0 / height);
}
