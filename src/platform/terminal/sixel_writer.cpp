// Part of terminal_pictures.h: a rectangle of the image as sixel. Sixel draws
// six pixel rows at a time, one colour at a time; the picture's few colours
// lie in long runs, which the repeat introducer (!count) writes in a few bytes.
#include <algorithm>
#include <array>

#include "platform/terminal/terminal_pictures.h"

namespace {

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

// A run of `count` sixels of the bits `bits`.
void AppendRun(int count, int bits, std::string& out) {
  const char sixel = char('?' + bits);
  if (count > 3) {
    out += '!';
    AppendNumber(count, out);
    out += sixel;
  } else {
    out.append(size_t(count), sixel);
  }
}

// The percentage (0-100) sixel gives a colour channel, rounded to nearest.
int Percent(uint8_t channel) { return (channel * 100 + 127) / 255; }

}  // namespace

void AppendSixel(const PictureImage& image, const PixelRect& rect, const Rgb* palette, int colours,
                 std::string& out) {
  if (!image.Holds(rect)) return;
  colours = std::clamp(colours, 1, 16);
  // P2 = 1: a pixel no colour sets keeps what the screen shows, so the rows of
  // the last band below the rectangle leave the picture under them alone.
  // The raster attributes give square pixels and the rectangle's size.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(rect.width, out);
  out += ';';
  AppendNumber(rect.height, out);
  std::array<bool, 16> used{};
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) used[image.At(x, y) % colours] = true;
  for (int c = 0; c < colours; ++c) {
    if (!used[c]) continue;
    out += '#';
    AppendNumber(c, out);
    out += ";2;";
    AppendNumber(Percent(palette[c].r), out);
    out += ';';
    AppendNumber(Percent(palette[c].g), out);
    out += ';';
    AppendNumber(Percent(palette[c].b), out);
  }
  std::vector<uint8_t> bits(size_t(rect.width));
  for (int top = rect.y; top < rect.y + rect.height; top += 6) {
    const int bottom = std::min(top + 6, rect.y + rect.height);
    std::array<bool, 16> inBand{};
    for (int y = top; y < bottom; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) inBand[image.At(x, y) % colours] = true;
    bool first = true;
    for (int c = 0; c < colours; ++c) {
      if (!inBand[c]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      for (int y = top; y < bottom; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
          if (image.At(x, y) % colours == c) bits[size_t(x - rect.x)] |= uint8_t(1 << (y - top));
      }
      // Back to the band's first column for each colour after the first.
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(c, out);
      // Empty sixels at the end of a colour's row draw nothing: left out.
      size_t end = bits.size();
      while (end > 0 && bits[end - 1] == 0) --end;
      for (size_t x = 0; x < end;) {
        size_t run = x + 1;
        while (run < end && bits[run] == bits[x]) ++run;
        AppendRun(int(run - x), bits[x], out);
        x = run;
      }
    }
    if (bottom < rect.y + rect.height) out += '-';
  }
  out += "\x1b\\";
}
