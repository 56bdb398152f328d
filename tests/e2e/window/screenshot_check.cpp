// Checks a screenshot of the X display (the XWD file that Xvfb keeps of its
// screen with -fbdir) and saves it as a PNG to look at:
//   window_screenshot_check SHOT.xwd OUT.png [simulation | text]
// Exit status 0 when the screen is not blank and, with "simulation", shows the
// simulation's light grey status panel, or with "text", does not (the title
// screen); 1 when it fails that, 2 when the file is bad.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

namespace {

// The XWD header: 25 32-bit fields, big-endian, then the window name.
enum XwdField {
  HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
  BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
  BlueMask, BitsPerRgb, ColormapEntries, ColourCount, FieldCount = 25,
};

uint32_t BigEndian(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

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
                                                   : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      for (int c = 0; c < 3; ++c) image.rgb[(y * width + x) * 3 + c] = uint8_t((pixel & masks[c]) >> Shift(masks[c]));
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SHOT.xwd OUT.png [simulation | text]\n", argv[0]);
    return 2;
  }
  RgbImage image;
  std::string error;
  if (!ReadXwd(argv[1], image, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 2;
  }
  if (!WritePng(image, argv[2], 1.0, error)) std::fprintf(stderr, "%s\n", error.c_str());

  const Rgb& grey = PcPalette[LightGrey];
  const uint32_t panelColour = (uint32_t(grey.r) << 16) | (uint32_t(grey.g) << 8) | grey.b;
  std::set<uint32_t> colours;
  size_t lit = 0, lightGrey = 0;
  const size_t pixels = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &image.rgb[i * 3];
    const uint32_t colour = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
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
  if (std::strcmp(expect, "simulation") == 0 && lightGrey < pixels / 100) {
    std::fprintf(stderr, "no status panel: the simulation is not on the screen\n");
    return 1;
  }
  if (std::strcmp(expect, "text") == 0 && lightGrey >= pixels / 100) {
    std::fprintf(stderr, "the status panel is still there: the simulation did not end\n");
    return 1;
  }
  return 0;
}
