// Part of terminal_pictures.h: where the picture lies over the cell area, the
// framebuffer scaled into it, and what changed from one frame to the next.
#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/changed_rows.h"
#include "platform/terminal/terminal_pictures.h"

PictureLayout LayOutPicture(CellSize cell, int screenRows, ImageProtocol protocol) {
  PictureLayout layout;
  if (!cell.Known() || screenRows <= 0) return layout;
  layout.cell = {std::min(cell.width, MaxCellWidth), std::min(cell.height, MaxCellHeight)};
  layout.columns = PictureColumns;
  layout.rows = std::min(screenRows, PictureRows);
  // A sixel image that reaches the screen's last row scrolls the screen up
  // (the cursor goes to the image's last row, and past the bottom there): it
  // keeps to the rows above.
  if (protocol == ImageProtocol::Sixel && layout.rows == screenRows)
    layout.rows = std::max(screenRows - 1, 1);
  layout.width = layout.columns * layout.cell.width;
  layout.height = layout.rows * layout.cell.height;
  layout.picture = FitPictureInWholeMultiples(layout.width, layout.height);
  return layout;
}

void ScaleFrameIntoImage(const FrameBuffer& frame, const PictureLayout& layout, bool whole,
                         std::vector<uint8_t>& previous, PictureImage& image) {
  const size_t framePixels = size_t(std::max(frame.width, 0)) * size_t(std::max(frame.height, 0));
  if (image.width != layout.width || image.height != layout.height) {
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0);
    whole = true;
  }
  const PictureRect& picture = layout.picture;
  if (!frame.pixels || framePixels == 0 || picture.width <= 0 || picture.height <= 0) return;
  if (previous.size() != framePixels) whole = true;
  // The framebuffer rows and columns that changed.
  ChangedArea changed;
  if (whole) {
    changed.Add(0, frame.height, {0, frame.width});
  } else {
    for (int y = 0; y < frame.height; ++y) {
      const size_t row = size_t(y) * size_t(frame.width);
      const ChangedColumns columns =
          ChangedColumnsOfRow<1>(frame.pixels + row, previous.data() + row, frame.width);
      if (!columns.Empty()) changed.Add(y, columns);
    }
  }
  previous.assign(frame.pixels, frame.pixels + framePixels);
  if (changed.Empty()) return;
  const std::vector<Span> across = ScaleSpans(frame.width, picture.width);
  const std::vector<Span> down = ScaleSpans(frame.height, picture.height);
  const int colourMask = frame.colours == 2 || frame.colours == 4 ? frame.colours - 1 : 15;
  for (int py = 0; py < picture.height; ++py) {
    const Span rows = down[size_t(py)];
    if (rows.to <= changed.firstRow || rows.from >= changed.endRow) continue;
    uint8_t* out = image.pixels.data() + size_t(picture.y + py) * size_t(image.width) + size_t(picture.x);
    for (int px = 0; px < picture.width; ++px) {
      const Span columns = across[size_t(px)];
      if (columns.to <= changed.firstColumn || columns.from >= changed.endColumn) continue;
      std::array<int, 16> counts{};
      for (int y = rows.from; y < rows.to; ++y) {
        const uint8_t* in = frame.pixels + size_t(y) * size_t(frame.width);
        for (int x = columns.from; x < columns.to; ++x) ++counts[in[x] & colourMask];
      }
      // A tie (a one-pixel line through the middle of the pixels) goes to
      // the colour the pixels left of and above this one do not have, so
      // that a line or a glyph's stroke stands out from what is around it.
      const int left = px > 0 ? out[px - 1] : -1;
      const int above = picture.y + py > 0 ? out[px - std::ptrdiff_t(image.width)] : -1;
      int least = -1;
      for (int c = 0; c < 16; ++c) {
        if (counts[c] == 0) continue;
        if (least < 0 || counts[c] < counts[least] ||
            (counts[c] == counts[least] && (least == left || least == above) && c != left && c != above)) {
          least = c;
        }
      }
      out[px] = uint8_t(least);
    }
  }
}

std::vector<PixelRect> ChangedBands(const PictureImage& shown, const PictureImage& now, CellSize cell,
                                    bool wholeCells) {
  std::vector<PixelRect> bands;
  if (shown.width != now.width || shown.height != now.height || !cell.Known() || now.width <= 0) return bands;
  ChangedArea band;
  auto close = [&] {
    if (band.Empty()) return;
    int first = band.firstColumn, end = band.endColumn;
    if (wholeCells) {
      end = std::min(now.width, (end + cell.width - 1) / cell.width * cell.width);
      first = first / cell.width * cell.width;
    }
    bands.push_back({first, band.firstRow, end - first, band.endRow - band.firstRow});
    band = {};
  };
  for (int top = 0; top < now.height; top += cell.height) {
    const int bottom = std::min(top + cell.height, now.height);
    ChangedArea cellRow;
    for (int y = top; y < bottom; ++y) {
      const size_t row = size_t(y) * size_t(now.width);
      const ChangedColumns columns =
          ChangedColumnsOfRow<1>(now.pixels.data() + row, shown.pixels.data() + row, now.width);
      if (!columns.Empty()) cellRow.Add(y, columns);
    }
    if (cellRow.Empty()) {
      close();
      continue;
    }
    band.Add(top, bottom, cellRow.Columns());
  }
  close();
  return bands;
}
