// Checks a screenshot of the X display (the XWD file that Xvfb keeps of its
// screen with -fbdir) and saves it as a PNG to look at:
//   window_screenshot_check SHOT.xwd OUT.png [simulation | text | highlight ROW | fullscreen TEXT]
// Exit status 0 when the screen is not blank and, with "simulation", shows the
// simulation's light grey status panel, or with "text", does not (the title
// screen), or with "highlight ROW", is the title screen with the menu's
// highlight on text row ROW, or with "fullscreen TEXT", shows the simulation
// as the largest 4:3 picture the screen holds, centred (its panel reaching the
// picture's right edge, top and bottom), and TEXT in light grey 8x16 glyphs
// in the margin to the right of it; 1 when it fails that, 2 when the file is
// bad.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

namespace {

// The XWD header: 25 32-bit fields, big-endian, then the window name.
// clang-format off
enum XwdField {
  HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
  BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
  BlueMask, BitsPerRgb, ColormapEntries, ColourCount, FieldCount = 25,
};
// clang-format on

uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int Shift(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

bool ReadXwd(const std::string& path, RgbImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < FieldCount * 4) {
    error = "too short for an XWD header";
    return false;
  }
  uint32_t field[FieldCount];
  for (int i = 0; i < FieldCount; ++i) field[i] = BigEndian(data.data() + i * 4);
  if (field[FileVersion] != 7 || field[PixmapFormat] != 2 || field[BitsPerPixel] != 32) {
    error = "not a 32-bit ZPixmap XWD file";
    return false;
  }
  const uint64_t width = field[PixmapWidth], height = field[PixmapHeight], stride = field[BytesPerLine];
  const uint64_t start = uint64_t(field[HeaderSize]) + uint64_t(field[ColourCount]) * 12;
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || stride < width * 4 ||
      start + stride * height > data.size()) {
    error = "the picture does not fit in the file";
    return false;
  }
  image.width = int(width);
  image.height = int(height);
  image.rgb.resize(width * height * 3);
  const uint32_t masks[3] = {field[RedMask], field[GreenMask], field[BlueMask]};
  for (uint64_t y = 0; y < height; ++y) {
    for (uint64_t x = 0; x < width; ++x) {
      const uint8_t* p = data.data() + start + y * stride + x * 4;
      const uint32_t pixel = field[ByteOrder] == 1 ? BigEndian(p)
                                                   : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) |
                                                         (uint32_t(p[1]) << 8) | p[0];
      for (int c = 0; c < 3; ++c)
        image.rgb[(y * width + x) * 3 + c] = uint8_t((pixel & masks[c]) >> Shift(masks[c]));
    }
  }
  return true;
}

uint32_t Packed(const Rgb& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

uint32_t PixelAt(const RgbImage& image, size_t i) {
  const uint8_t* p = &image.rgb[i * 3];
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// The text row (1-25) that the title screen's menu highlight stands on, or 0
// when none is found. The highlight is the one green background of the title
// screen: a pixel row through it holds a green run far longer than any green
// letter's stroke (at most 8 of a cell's 9 dots), so the bar is the band of
// pixel rows with such runs, one text row high. Its row is counted from the
// title "Corvalen" on row 4, the screen's only light red, whose letters start
// less than half a row below the top of their cell.
int HighlightRow(const RgbImage& image) {
  // Two cells at least where 80 cells span 640 pixels; well above a stroke's
  // 8 dots where they span 1280.
  constexpr int LongRun = 24;
  const uint32_t green = Packed(PcPalette[Green]), lightRed = Packed(PcPalette[LightRed]);
  int barTop = -1, barBottom = -1, titleTop = -1;
  for (int y = 0; y < image.height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t colour = PixelAt(image, size_t(y) * size_t(image.width) + size_t(x));
      run = colour == green ? run + 1 : 0;
      longest = std::max(longest, run);
      if (colour == lightRed && titleTop < 0) titleTop = y;
    }
    if (longest >= LongRun) {
      if (barTop < 0) barTop = y;
      barBottom = y;
    }
  }
  std::printf("highlight bar at pixel rows %d-%d, title from pixel row %d\n", barTop, barBottom, titleTop);
  if (barTop < 0 || titleTop < 0 || barTop < titleTop) return 0;
  const double rowHeight = barBottom - barTop + 1;
  return 4 + int(std::lround((barTop - titleTop) / rowHeight));
}

// Whether the text stands in 8x16 glyphs at the scale with its top left at
// (left, top): every dot of each glyph's box lit or black as the glyph says.
bool TextAt(const RgbImage& image, const std::string& text, int left, int top, int scale, uint32_t lit) {
  if (left + int(text.size()) * 8 * scale > image.width || top + 16 * scale > image.height) return false;
  for (size_t c = 0; c < text.size(); ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool on = Font8x16[uint8_t(text[c])][y] & (0x80 >> x);
        const int px = left + (int(c) * 8 + x) * scale, py = top + y * scale;
        if (PixelAt(image, size_t(py) * size_t(image.width) + size_t(px)) != (on ? lit : 0)) return false;
      }
  return true;
}

// The full-screen check (see the top of the file).
bool FullScreenShows(const RgbImage& image, const std::string& text) {
  int fitWidth = image.width, fitHeight = image.width * 3 / 4;
  if (image.width * 3 > image.height * 4) fitHeight = image.height, fitWidth = image.height * 4 / 3;
  const int fitX = (image.width - fitWidth) / 2, fitY = (image.height - fitHeight) / 2;
  const uint32_t grey = Packed(PcPalette[LightGrey]);
  int right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < fitX + fitWidth; ++x)
      if (PixelAt(image, size_t(y) * size_t(image.width) + size_t(x)) == grey) {
        right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  std::printf("picture %dx%d+%d+%d; the panel reaches x %d, y %d-%d\n", fitWidth, fitHeight, fitX, fitY,
              right, top, bottom);
  if (right != fitX + fitWidth - 1 || top != fitY || bottom != fitY + fitHeight - 1) {
    std::fprintf(stderr, "the picture does not fill the screen's largest 4:3 rectangle\n");
    return false;
  }
  for (int scale = 1; scale <= 3; ++scale)
    for (int y = 0; y + 16 * scale <= image.height; ++y)
      for (int x = fitX + fitWidth; x + 8 * scale <= image.width; ++x)
        if (TextAt(image, text, x, y, scale, grey)) {
          std::printf("'%s' in the margin at %d,%d, %d dots a dot\n", text.c_str(), x, y, scale);
          return true;
        }
  std::fprintf(stderr, "'%s' is not in the margin beside the picture\n", text.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SHOT.xwd OUT.png [simulation | text | highlight ROW | fullscreen TEXT]\n",
                 argv[0]);
    return 2;
  }
  RgbImage image;
  std::string error;
  if (!ReadXwd(argv[1], image, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 2;
  }
  if (!WritePng(image, argv[2], 1.0, error)) std::fprintf(stderr, "%s\n", error.c_str());

  const uint32_t panelColour = Packed(PcPalette[LightGrey]);
  std::set<uint32_t> colours;
  size_t lit = 0, lightGrey = 0;
  const size_t pixels = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t colour = PixelAt(image, i);
    colours.insert(colour);
    lit += colour != 0;
    lightGrey += colour == panelColour;
  }
  std::printf("%s: %dx%d, %zu colours, %zu lit pixels, %zu light grey\n", argv[1], image.width, image.height,
              colours.size(), lit, lightGrey);
  if (colours.size() < 2 || lit < pixels / 1000) {
    std::fprintf(stderr, "the screen is blank\n");
    return 1;
  }
  const char* expect = argc > 3 ? argv[3] : "";
  if (std::strcmp(expect, "fullscreen") == 0) return FullScreenShows(image, argc > 4 ? argv[4] : "") ? 0 : 1;
  if (std::strcmp(expect, "simulation") == 0 && lightGrey < pixels / 100) {
    std::fprintf(stderr, "no status panel: the simulation is not on the screen\n");
    return 1;
  }
  const bool highlight = std::strcmp(expect, "highlight") == 0;
  if ((highlight || std::strcmp(expect, "text") == 0) && lightGrey >= pixels / 100) {
    std::fprintf(stderr, "the status panel is still there: the simulation did not end\n");
    return 1;
  }
  if (highlight) {
    const int wanted = argc > 4 ? std::atoi(argv[4]) : 0;
    const int row = HighlightRow(image);
    if (row != wanted) {
      std::fprintf(stderr, "the highlight is on row %d, not on row %d\n", row, wanted);
      return 1;
    }
  }
  return 0;
}
