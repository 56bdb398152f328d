#include "platform/rgba_picture.h"

#include <cstring>

#include "platform/changed_rows.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

ChangedRect RectOf(const ChangedArea& changes) {
  if (changes.Empty()) return {};
  return {changes.firstColumn, changes.firstRow, changes.endColumn - changes.firstColumn,
          changes.endRow - changes.firstRow};
}

// Resizes the picture for a new size or source; true when everything must be
// converted afresh.
bool Reshape(RgbaPicture& picture, int width, int height, bool fromFrameBuffer) {
  if (picture.width == width && picture.height == height && picture.fromFrameBuffer == fromFrameBuffer)
    return false;
  picture.width = width;
  picture.height = height;
  picture.fromFrameBuffer = fromFrameBuffer;
  picture.rgba.assign(size_t(width) * size_t(height) * 4, 255);
  return true;
}

ChangedRect UpdateFromFrameBuffer(RgbaPicture& picture) {
  const FrameBuffer fb = CurrentFrameBuffer();
  const bool whole = Reshape(picture, fb.width, fb.height, true);
  const size_t count = size_t(fb.width) * size_t(fb.height);
  if (whole) picture.indices.assign(count, 0);
  // Every byte value's colour once, as the screen renderer maps it.
  const Rgb* palette = FrameBufferPalette(fb);
  const unsigned colours = unsigned(fb.colours > 0 ? fb.colours : 16);
  uint8_t colourOf[256][4];
  for (unsigned value = 0; value < 256; ++value) {
    const Rgb& c = palette[value % colours];
    colourOf[value][0] = c.r, colourOf[value][1] = c.g, colourOf[value][2] = c.b, colourOf[value][3] = 255;
  }
  ChangedArea changes;
  const size_t width = size_t(fb.width);
  for (int y = 0; y < fb.height; ++y) {
    const uint8_t* now = fb.pixels + size_t(y) * width;
    uint8_t* before = picture.indices.data() + size_t(y) * width;
    ChangedColumns columns{0, fb.width};
    if (!whole) {
      columns = ChangedColumnsOfRow<1>(now, before, fb.width);
      if (columns.Empty()) continue;
    }
    const size_t first = size_t(columns.first), end = size_t(columns.end);
    uint8_t* out = picture.rgba.data() + (size_t(y) * width + first) * 4;
    for (size_t x = first; x < end; ++x, out += 4) std::memcpy(out, colourOf[now[x]], 4);
    std::memcpy(before + first, now + first, end - first);
    changes.Add(y, columns);
  }
  return RectOf(changes);
}

ChangedRect UpdateFromTextPage(RgbaPicture& picture, int cellWidth, bool cursorOn, bool blinkOn) {
  // The page is rendered whole (it changes seldom, a cell at a time), then
  // compared row by row with the picture made from it last time.
  const RgbImage& rendered = picture.rendered;
  RenderTextPageInto(picture.rendered, cellWidth, cursorOn, blinkOn);
  const bool whole = Reshape(picture, rendered.width, rendered.height, false);
  if (whole) picture.text = rendered;
  ChangedArea changes;
  const size_t pitch = size_t(rendered.width) * 3;
  for (int y = 0; y < rendered.height; ++y) {
    const uint8_t* now = rendered.rgb.data() + size_t(y) * pitch;
    uint8_t* before = picture.text.rgb.data() + size_t(y) * pitch;
    ChangedColumns columns{0, rendered.width};
    if (!whole) {
      columns = ChangedColumnsOfRow<3>(now, before, rendered.width);
      if (columns.Empty()) continue;
    }
    const size_t first = size_t(columns.first), end = size_t(columns.end);
    uint8_t* out = picture.rgba.data() + (size_t(y) * size_t(rendered.width) + first) * 4;
    for (size_t x = first; x < end; ++x, out += 4) std::memcpy(out, now + x * 3, 3);
    std::memcpy(before + first * 3, now + first * 3, (end - first) * 3);
    changes.Add(y, columns);
  }
  return RectOf(changes);
}

}  // namespace

ChangedRect UpdateRgbaPicture(RgbaPicture& picture, int cellWidth, bool cursorOn, bool blinkOn) {
  if (InGraphicsMode() && CurrentFrameBuffer().pixels) return UpdateFromFrameBuffer(picture);
  return UpdateFromTextPage(picture, cellWidth, cursorOn, blinkOn);
}
