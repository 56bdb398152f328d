// The drawing calls of graphics.h. Coordinates are relative to the viewport
// and may be any int: all arithmetic is done in 64 bits and every pixel is
// checked against the clip rectangle, which lies on the framebuffer, before it
// is written.
#include <algorithm>
#include <cstdlib>

#include "graphics_state.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace {

int64_t AbsoluteX(int x) { return graphics.viewport.left + int64_t(x); }
int64_t AbsoluteY(int y) { return graphics.viewport.top + int64_t(y); }

// Rounds num / den to nearest, halves away from zero; den > 0.
int64_t RoundedDiv(__int128 num, __int128 den) {
  return int64_t(num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)));
}

// The minor coordinate of step t of a Bresenham line whose major axis runs
// n steps while the minor one moves by d: the nearest pixel to the true line.
int64_t MinorAt(int64_t start, int64_t d, int64_t t, int64_t n) {
  return start + RoundedDiv(__int128(d) * t, n);
}

}  // namespace

void PutPixel(int x, int y, uint16_t colour) {
  PlotClipped(AbsoluteX(x), AbsoluteY(y), ClipRect(), ModeColour(colour));
  GraphicsChanged();
}

void PutPixels(const PixelDot* dots, size_t count) {
  const PixelRect clip = ClipRect();
  for (size_t i = 0; i < count; ++i) {
    PlotClipped(AbsoluteX(dots[i].x), AbsoluteY(dots[i].y), clip, ModeColour(dots[i].colour));
  }
  GraphicsChanged();
}

void Bar(int x1, int y1, int x2, int y2) {
  const PixelRect box{AbsoluteX(std::min(x1, x2)), AbsoluteY(std::min(y1, y2)), AbsoluteX(std::max(x1, x2)),
                      AbsoluteY(std::max(y1, y2))};
  const PixelRect area = Intersect(box, ClipRect());
  // The empty fill pattern paints in the background colour.
  FillRect(area, graphics.fillPattern == 0 ? 0 : graphics.fillColour);
  if (area.left <= area.right && area.top <= area.bottom) RetireTextsOver(area);
  GraphicsChanged();
}

void Line(int x1, int y1, int x2, int y2) {
  const PixelRect clip = ClipRect();
  const int64_t ax = AbsoluteX(x1), ay = AbsoluteY(y1), bx = AbsoluteX(x2), by = AbsoluteY(y2);
  const int64_t dx = bx - ax, dy = by - ay;
  const uint8_t colour = graphics.colour;
  GraphicsChanged();
  if (dx == 0 && dy == 0) {
    PlotClipped(ax, ay, clip, colour);
    return;
  }
  // Walk the major axis only across the clip rectangle, so a line of any
  // length costs at most a screen's width of steps.
  if (std::llabs(dx) >= std::llabs(dy)) {
    const int64_t n = std::llabs(dx), step = dx > 0 ? 1 : -1;
    const int64_t from = std::max(std::min(ax, bx), clip.left), to = std::min(std::max(ax, bx), clip.right);
    for (int64_t x = from; x <= to; ++x) PlotClipped(x, MinorAt(ay, dy, (x - ax) * step, n), clip, colour);
  } else {
    const int64_t n = std::llabs(dy), step = dy > 0 ? 1 : -1;
    const int64_t from = std::max(std::min(ay, by), clip.top), to = std::min(std::max(ay, by), clip.bottom);
    for (int64_t y = from; y <= to; ++y) PlotClipped(MinorAt(ax, dx, (y - ay) * step, n), y, clip, colour);
  }
}

void Circle(int x, int y, uint16_t radius) {
  const PixelRect clip = ClipRect();
  const int64_t cx = AbsoluteX(x), cy = AbsoluteY(y);
  const uint8_t colour = graphics.colour;
  GraphicsChanged();
  const int64_t rx = radius;
  const int64_t ry = RoundedDiv(__int128(radius) * graphics.xAspect, graphics.yAspect);
  // Nothing of an outline whose box misses the clip rectangle can show.
  if (cx + rx < clip.left || cx - rx > clip.right || cy + ry < clip.top || cy - ry > clip.bottom) return;
  auto plot4 = [&](int64_t px, int64_t py) {
    PlotClipped(cx + px, cy + py, clip, colour);
    PlotClipped(cx - px, cy + py, clip, colour);
    PlotClipped(cx + px, cy - py, clip, colour);
    PlotClipped(cx - px, cy - py, clip, colour);
  };
  if (rx == 0 || ry == 0) {
    // A flat outline: the horizontal (or single) run of its extreme points.
    for (int64_t px = 0; px <= rx; ++px) plot4(px, 0);
    return;
  }
  // Midpoint ellipse, with the decision values scaled by 4 to stay integral;
  // 128 bits since rx^2 * ry^2 passes 64 bits for the largest radii.
  const __int128 rx2 = __int128(rx) * rx, ry2 = __int128(ry) * ry;
  int64_t px = 0, py = ry;
  __int128 d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * px <= rx2 * py) {  // slope above -1: step in x
    plot4(px, py);
    if (d >= 0) {
      --py;
      d -= 8 * rx2 * py;
    }
    ++px;
    d += 4 * ry2 * (2 * px + 1);
  }
  // Region 2, stepping in y: 4 * (ry2 (px + 1/2)^2 + rx2 (py - 1)^2 - rx2 ry2).
  d = ry2 * (2 * px + 1) * (2 * px + 1) + 4 * rx2 * (py - 1) * (py - 1) - 4 * rx2 * ry2;
  while (py >= 0) {
    plot4(px, py);
    if (d <= 0) {
      ++px;
      d += 8 * ry2 * px;
    }
    --py;
    d += 4 * rx2 * (1 - 2 * py);
  }
}

void OutTextXY(int x, int y, std::string_view text) {
  const PixelRect clip = ClipRect();
  const int64_t left = AbsoluteX(x), top = AbsoluteY(y);
  const uint8_t colour = graphics.colour;
  GraphicsChanged();
  // Glyphs are clipped pixel by pixel, so a label at the viewport's edge shows
  // the part of it that lies inside.
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t glyphLeft = left + int64_t(i) * 8;
    if (glyphLeft > clip.right) break;
    if (glyphLeft + 7 < clip.left) continue;
    const uint8_t* glyph = Font8x8[uint8_t(text[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[r] & (0x80 >> c)) PlotClipped(glyphLeft + c, top + r, clip, colour);
  }
  NoteText(left, top, text, colour, clip);
}
