// Part of terminal_cells.h, the framebuffer drawn with characters: braille
// dots (or half blocks) in the colours of the pixels, and the words the program
// wrote as real characters.
#include <algorithm>
#include <array>
#include <map>

#include "platform/fonts.h"
#include "platform/terminal/terminal_cells.h"

namespace {

struct DotsPerCell {
  int x, y;
};
DotsPerCell DotsOf(PixelCells kind) {
  return kind == PixelCells::Braille ? DotsPerCell{2, 4} : DotsPerCell{1, 2};
}

// Where the picture's dots fall: pixel p of a row lies in dot p * dots / pixels.
// Shrunk, a dot covers the pixels mapped to it; enlarged, the pixel it lies on.
struct Axis {
  int pixels = 0, dots = 0;
  std::vector<int> begin, end;  // the pixels [begin, end) of each dot
  int DotOf(int p) const { return int(int64_t(p) * dots / pixels); }
};
Axis MakeAxis(int pixels, int dots) {
  Axis axis{pixels, dots, {}, {}};
  axis.begin.resize(size_t(dots));
  axis.end.resize(size_t(dots));
  for (int d = 0; d < dots; ++d) {
    if (dots > pixels) {
      axis.begin[d] = int(int64_t(d) * pixels / dots);
      axis.end[d] = axis.begin[d] + 1;
    } else {
      axis.begin[d] = int((int64_t(d) * pixels + dots - 1) / dots);
      axis.end[d] = int((int64_t(d + 1) * pixels + dots - 1) / dots);
    }
  }
  return axis;
}

// The picture as large as the screen allows with the pixels' true proportions
// (a braille dot and a half block are both about square on screen).
void PictureAxes(const FrameBuffer& frame, const FrameBufferLook& look, const TerminalScreen& screen,
                 Axis& across, Axis& down) {
  DotsPerCell per = DotsOf(look.pixelCells);
  double gridWidth = double(screen.columns) * per.x, gridHeight = double(screen.rows) * per.y;
  double aspect = look.pixelAspect > 0.01 && look.pixelAspect < 100 ? look.pixelAspect : 1.0;
  double shownHeight = frame.height / aspect;  // in units of a pixel's width
  double scale = std::min(gridWidth / frame.width, gridHeight / shownHeight);
  double width = std::clamp(frame.width * scale, 1.0, gridWidth);
  double height = std::clamp(shownHeight * scale, 1.0, gridHeight);
  across = MakeAxis(frame.width, int(width));
  down = MakeAxis(frame.height, int(height));
}

// Marks the framebuffer pixels that belong to drawn texts' glyphs (they show
// as characters instead), and tells for each character whether any of its
// pixels is on the screen, unclipped.
std::vector<std::vector<bool>> MaskGlyphs(const FrameBuffer& frame, const std::vector<DrawnText>& texts,
                                          std::vector<uint8_t>& mask) {
  mask.assign(size_t(frame.width) * size_t(frame.height), 0);
  std::vector<std::vector<bool>> shown(texts.size());
  for (size_t t = 0; t < texts.size(); ++t) {
    const DrawnText& text = texts[t];
    shown[t].assign(text.text.size(), false);
    for (size_t i = 0; i < text.text.size(); ++i) {
      const uint8_t* glyph = Font8x8[uint8_t(text.text[i])];
      bool blank = true;
      for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
          int64_t x = int64_t(text.x) + 8 * int64_t(i) + gx, y = int64_t(text.y) + gy;
          if (!(glyph[gy] & (0x80 >> gx))) continue;
          blank = false;
          if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
          size_t at = size_t(y) * size_t(frame.width) + size_t(x);
          if (frame.pixels[at] == text.colour) {
            mask[at] = 1;
            shown[t][i] = true;
          }
        }
      }
      // A blank has no pixels: it stands where the character before it stands.
      if (blank) shown[t][i] = i > 0 && shown[t][i - 1];
    }
  }
  return shown;
}

// A mode's colour numbers are its low bits (2, 4 or 16 colours).
uint8_t ColourMask(const FrameBuffer& frame) {
  int colours = frame.colours == 2 || frame.colours == 4 ? frame.colours : frame.cga ? 4 : 16;
  return uint8_t(colours - 1);
}

constexpr uint8_t BrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

struct CellPixels {
  const FrameBuffer& frame;
  const std::vector<uint8_t>& mask;
  const Axis& across;
  const Axis& down;
  uint8_t colourMask;

  // Calls f(dotColumn, dotRow, colour) for each unmasked pixel of the dots
  // [dx0, dx1) x [dy0, dy1).
  template <typename F>
  void ForEach(int dx0, int dx1, int dy0, int dy1, F f) const {
    for (int dy = dy0; dy < dy1; ++dy) {
      for (int y = down.begin[dy]; y < down.end[dy]; ++y) {
        size_t row = size_t(y) * size_t(frame.width);
        for (int dx = dx0; dx < dx1; ++dx) {
          for (int x = across.begin[dx]; x < across.end[dx]; ++x) {
            if (!mask[row + x]) f(dx - dx0, dy - dy0, uint8_t(frame.pixels[row + x] & colourMask));
          }
        }
      }
    }
  }
};

// The most common colour (the cell's background), and the least common of the
// others (a body's one pixel wins over the trail around it).
uint8_t MostCommon(const std::array<int, 16>& counts) {
  return uint8_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
}
int LeastCommonOther(const std::array<int, 16>& counts, int background) {
  int best = -1;
  for (int c = 0; c < 16; ++c) {
    if (c != background && counts[c] > 0 && (best < 0 || counts[c] <= counts[best])) best = c;
  }
  return best;
}

TerminalCell PixelCell(const CellPixels& pixels, int column, int row, const FrameBufferLook& look) {
  DotsPerCell per = DotsOf(look.pixelCells);
  int dx0 = column * per.x, dx1 = std::min(dx0 + per.x, pixels.across.dots);
  int dy0 = row * per.y, dy1 = std::min(dy0 + per.y, pixels.down.dots);
  auto pc = [&](int colour) { return look.colourMap[colour & 15]; };

  std::array<int, 16> counts{};
  pixels.ForEach(dx0, dx1, dy0, dy1, [&](int, int, uint8_t c) { ++counts[c]; });
  int background = MostCommon(counts);
  TerminalCell cell{U' ', pc(background), pc(background), false};

  if (look.pixelCells == PixelCells::Braille) {
    std::array<int, 16> others{};
    uint8_t bits = 0;
    pixels.ForEach(dx0, dx1, dy0, dy1, [&](int dx, int dy, uint8_t c) {
      if (c == background) return;
      bits |= BrailleBit[dy][dx];
      ++others[c];
    });
    if (bits)
      cell = {char32_t(0x2800 + bits), pc(LeastCommonOther(others, background)), pc(background), false};
    return cell;
  }
  // Half blocks: the upper half in the foreground over the lower in the background.
  std::array<std::array<int, 16>, 2> halves{};
  pixels.ForEach(dx0, dx1, dy0, dy1, [&](int, int dy, uint8_t c) { ++halves[dy][c]; });
  int top = LeastCommonOther(halves[0], background), bottom = LeastCommonOther(halves[1], background);
  if (top < 0) top = background;
  if (bottom < 0) bottom = background;
  if (top != bottom) cell = {U'\u2580', pc(top), pc(bottom), false};
  else cell.bg = pc(top);
  return cell;
}

// A text's background: the one most of the cells under it have, other than
// the text's own colour (a border line under its first letter would hide it).
uint8_t TextBackground(const TerminalScreen& screen, int startColumn, int row, size_t length,
                       uint8_t colour) {
  std::array<int, 16> counts{};
  for (size_t i = 0; i < length && startColumn + int(i) < screen.columns; ++i) {
    uint8_t bg = screen.At(startColumn + int(i), row).bg;
    if (bg != TerminalDefaultColour && bg != colour) ++counts[bg & 15];
  }
  return MostCommon(counts);
}

// The texts as characters. Texts at the same x form a column of lines (the
// status panel), whose lines stand closer than a terminal row: each gets the
// row under its place or the row after the line above, whichever is lower.
void PlaceTexts(const std::vector<DrawnText>& texts, const std::vector<std::vector<bool>>& shown,
                const FrameBuffer& frame, const Axis& across, const Axis& down, const FrameBufferLook& look,
                TerminalScreen& screen) {
  DotsPerCell per = DotsOf(look.pixelCells);
  std::map<int, std::vector<size_t>> columns;  // by x, the texts in order of y
  for (size_t t = 0; t < texts.size(); ++t) columns[texts[t].x].push_back(t);
  for (auto& [x, members] : columns) {
    std::stable_sort(members.begin(), members.end(),
                     [&](size_t a, size_t b) { return texts[a].y < texts[b].y; });
    int previousRow = -1;
    for (size_t t : members) {
      const DrawnText& text = texts[t];
      int y = std::clamp(text.y, 0, frame.height - 1);
      int row = std::max(down.DotOf(y) / per.y, previousRow + 1);
      previousRow = row;
      if (row >= screen.rows) continue;
      int startColumn = across.DotOf(std::clamp(text.x, 0, frame.width - 1)) / per.x;
      // The last column of the viewport the text was clipped to (a text that
      // does not say is clipped to the screen only): nothing of it stands past
      // that, not on the panel beside the plot.
      int lastColumn = screen.columns - 1;
      if (text.clipLeft <= text.clipRight) {
        lastColumn =
            std::min(lastColumn, across.DotOf(std::clamp(text.clipRight, 0, frame.width - 1)) / per.x);
      }
      // A label stands a few pixels right of its body, often inside the body's
      // own cell: it moves one cell on rather than hide the body, where there
      // is a cell on inside its viewport.
      if (startColumn + 1 <= lastColumn && screen.At(startColumn, row).ch != U' ') ++startColumn;
      uint8_t colour = look.colourMap[text.colour & ColourMask(frame)];
      uint8_t background = TextBackground(screen, startColumn, row, text.text.size(), colour);
      for (size_t i = 0; i < text.text.size(); ++i) {
        int column = startColumn + int(i);
        if (column > lastColumn) break;
        if (!shown[t][i]) continue;
        TerminalCell& cell = screen.At(column, row);
        uint8_t ch = uint8_t(text.text[i]);
        cell = {TextCell(ch, 0).ch, colour, background, false};
      }
    }
  }
}

}  // namespace

void NearestPcColours(const Rgb* modePalette, int colours, const Rgb* pcPalette, uint8_t colourMap[16]) {
  for (int i = 0; i < 16; ++i) {
    colourMap[i] = uint8_t(i);
    if (i >= colours || !modePalette || !pcPalette) continue;
    int best = 0, bestDistance = 1 << 30;
    for (int c = 0; c < 16; ++c) {
      int d = ColourDistance(modePalette[i], pcPalette[c]);
      if (d < bestDistance) best = c, bestDistance = d;
    }
    colourMap[i] = uint8_t(best);
  }
}

void FrameBufferCells(const FrameBuffer& frame, const std::vector<DrawnText>& texts,
                      const FrameBufferLook& look, TerminalScreen& screen) {
  std::fill(screen.cells.begin(), screen.cells.end(), TerminalCell{});
  if (frame.width <= 0 || frame.height <= 0 || !frame.pixels || screen.columns <= 0 || screen.rows <= 0)
    return;
  Axis across, down;
  PictureAxes(frame, look, screen, across, down);
  std::vector<uint8_t> mask;
  std::vector<std::vector<bool>> shown = MaskGlyphs(frame, texts, mask);
  CellPixels pixels{frame, mask, across, down, ColourMask(frame)};
  DotsPerCell per = DotsOf(look.pixelCells);
  int columns = std::min(screen.columns, (across.dots + per.x - 1) / per.x);
  int rows = std::min(screen.rows, (down.dots + per.y - 1) / per.y);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      screen.At(column, row) = PixelCell(pixels, column, row, look);
  }
  PlaceTexts(texts, shown, frame, across, down, look, screen);
}

bool FrameBufferPixelOfCell(int frameWidth, int frameHeight, const FrameBufferLook& look, int columns,
                            int rows, int column, int row, int& x, int& y, int& spanX, int& spanY) {
  if (frameWidth <= 0 || frameHeight <= 0 || columns <= 0 || rows <= 0 || column < 0 || row < 0) return false;
  const FrameBuffer frame{frameWidth, frameHeight, nullptr};
  TerminalScreen screen;
  screen.columns = columns;
  screen.rows = rows;
  Axis across, down;
  PictureAxes(frame, look, screen, across, down);
  const DotsPerCell per = DotsOf(look.pixelCells);
  // The middle of the cell's dots that lie on the picture, in half dots,
  // turned back into pixels the way the drawing turned pixels into dots.
  auto middle = [](int cell, int perCell, int dots, int64_t& halfDot) {
    const int first = cell * perCell, last = std::min((cell + 1) * perCell, dots) - 1;
    halfDot = int64_t(first) + last + 1;
    return first < dots;
  };
  int64_t halfDotX = 0, halfDotY = 0;
  if (!middle(column, per.x, across.dots, halfDotX) || !middle(row, per.y, down.dots, halfDotY)) return false;
  x = int(halfDotX * frameWidth / (2 * int64_t(across.dots)));
  y = int(halfDotY * frameHeight / (2 * int64_t(down.dots)));
  // Half the cell's pixels, rounded up.
  spanX = int((int64_t(per.x) * frameWidth + 2 * int64_t(across.dots) - 1) / (2 * int64_t(across.dots)));
  spanY = int((int64_t(per.y) * frameHeight + 2 * int64_t(down.dots) - 1) / (2 * int64_t(down.dots)));
  return x < frameWidth && y < frameHeight;
}

void ExtendPictureToTheRightEdge(TerminalScreen& screen) {
  for (int row = 0; row < screen.rows; ++row) {
    int end = screen.columns;
    while (end > 0 && screen.At(end - 1, row) == TerminalCell{}) --end;
    if (end == 0 || end == screen.columns) continue;
    TerminalCell edge;
    edge.fg = edge.bg = screen.At(end - 1, row).bg;
    for (int column = end; column < screen.columns; ++column) screen.At(column, row) = edge;
  }
}
