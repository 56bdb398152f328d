// Part of terminal_pictures.h: the image in the kitty graphics protocol. The
// RGB pixels go zlib-compressed and base64-encoded, in chunks of at most 4096
// bytes as the protocol asks; q=2 keeps the terminal from answering, since an
// answer would arrive among the keys.
#include <zlib.h>

#include <algorithm>

#include "platform/terminal/terminal_pictures.h"

namespace {

constexpr size_t ChunkBytes = 4096;

void AppendBase64(const std::vector<uint8_t>& bytes, std::string& out) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
    out += Digits[v >> 18];
    out += Digits[(v >> 12) & 63];
    out += Digits[(v >> 6) & 63];
    out += Digits[v & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned v = unsigned(bytes[i]) << 16 | (two ? unsigned(bytes[i + 1]) << 8 : 0);
    out += Digits[v >> 18];
    out += Digits[(v >> 12) & 63];
    out += two ? Digits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// The rectangle's pixels as RGB, compressed.
std::vector<uint8_t> CompressedRgb(const PictureImage& image, const PixelRect& rect, const Rgb* palette,
                                   int colours) {
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(rect.width) * size_t(rect.height) * 3);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const Rgb& c = palette[image.At(x, y) % colours];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  uLongf length = compressBound(uLong(rgb.size()));
  std::vector<uint8_t> packed(length);
  if (compress2(packed.data(), &length, rgb.data(), uLong(rgb.size()), Z_BEST_SPEED) != Z_OK) return {};
  packed.resize(length);
  return packed;
}

// One command: the keys go with the first chunk, m=1 marks every chunk but the last.
void AppendCommand(const std::string& keys, const std::vector<uint8_t>& data, std::string& out) {
  std::string payload;
  AppendBase64(data, payload);
  size_t at = 0;
  do {
    const size_t length = std::min(ChunkBytes, payload.size() - at);
    const bool more = at + length < payload.size();
    out += "\x1b_G";
    if (at == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, length);
    out += "\x1b\\";
    at += length;
  } while (at < payload.size());
}

}  // namespace

void AppendKittyTransmit(const PictureImage& image, const Rgb* palette, int colours, unsigned id,
                         std::string& out) {
  const PixelRect whole{0, 0, image.width, image.height};
  if (!image.Holds(whole)) return;
  colours = std::clamp(colours, 1, 16);
  // Placed at the cursor, which stays where it is (C=1).
  AppendCommand("a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(id) + ",s=" + std::to_string(image.width) +
                    ",v=" + std::to_string(image.height),
                CompressedRgb(image, whole, palette, colours), out);
}

void AppendKittyUpdate(const PictureImage& image, const PixelRect& rect, const Rgb* palette, int colours,
                       unsigned id, std::string& out) {
  if (!image.Holds(rect)) return;
  colours = std::clamp(colours, 1, 16);
  // Frame 1 (the image itself) edited in place, the pixels replaced (X=1).
  AppendCommand("a=f,r=1,X=1,f=24,o=z,q=2,i=" + std::to_string(id) + ",x=" + std::to_string(rect.x) +
                    ",y=" + std::to_string(rect.y) + ",s=" + std::to_string(rect.width) +
                    ",v=" + std::to_string(rect.height),
                CompressedRgb(image, rect, palette, colours), out);
}

std::string KittyDelete(unsigned id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }
