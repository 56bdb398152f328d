// Part of terminal_pictures.h: whole frames of the image, as the backend
// writes them.
#include <algorithm>

#include "platform/terminal/terminal_pictures.h"

namespace {

void MoveTo(int column, int row, std::string& out) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

bool SameLayout(const PictureLayout& a, const PictureLayout& b) {
  return a.cell.width == b.cell.width && a.cell.height == b.cell.height && a.columns == b.columns &&
         a.rows == b.rows && a.width == b.width && a.height == b.height && a.originColumn == b.originColumn &&
         a.originRow == b.originRow;
}

}  // namespace

std::string ImageFrame(const FrameBuffer& frame, const PictureLayout& layout, ImageProtocol protocol,
                       ImageScreen& screen, std::string& closing) {
  closing.clear();
  if (protocol == ImageProtocol::None || layout.width <= 0 || layout.height <= 0) return {};
  std::string out;
  bool whole = !screen.onTerminal || screen.protocol != protocol || !SameLayout(screen.layout, layout);
  if (whole && screen.onTerminal) out += RemoveImage(screen);
  ScaleFrameIntoImage(frame, layout, whole, screen.previousFrame, screen.image);
  const Rgb* palette = FrameBufferPalette(frame);
  const int colours = frame.colours;
  std::string body;
  if (whole) {
    MoveTo(layout.originColumn, layout.originRow, body);
    if (protocol == ImageProtocol::Sixel) {
      AppendSixel(screen.image, {0, 0, screen.image.width, screen.image.height}, palette, colours, body);
    } else {
      AppendKittyTransmit(screen.image, palette, colours, KittyImageId, body);
    }
  } else {
    const bool sixel = protocol == ImageProtocol::Sixel;
    for (const PixelRect& band : ChangedBands(screen.shown, screen.image, layout.cell, sixel)) {
      if (sixel) {
        MoveTo(layout.originColumn + band.x / layout.cell.width,
               layout.originRow + band.y / layout.cell.height, body);
        AppendSixel(screen.image, band, palette, colours, body);
      } else {
        AppendKittyUpdate(screen.image, band, palette, colours, KittyImageId, body);
      }
    }
  }
  screen.shown = screen.image;
  screen.protocol = protocol;
  screen.layout = layout;
  screen.onTerminal = true;
  if (body.empty()) return out;
  out += BeginSynchronizedFrame;
  out += body;
  out += EndSynchronizedFrame;
  // Cut short, a sixel or a kitty chunk is ended where it stands, a chunked
  // kitty transmission with a last empty chunk, and the frame shown.
  closing = "\x1b\\";
  if (protocol == ImageProtocol::Kitty) closing += EndKittyTransmission;
  closing += EndSynchronizedFrame;
  return out;
}

std::string RemoveImage(ImageScreen& screen) {
  std::string out;
  if (screen.onTerminal && screen.protocol == ImageProtocol::Kitty) out = KittyDelete(KittyImageId);
  screen.onTerminal = false;
  screen.shown = {};
  screen.previousFrame.clear();
  return out;
}

bool ImagePixelOfCell(const PictureLayout& layout, int frameWidth, int frameHeight, int column, int row,
                      int& x, int& y, int& spanX, int& spanY) {
  const PictureRect& picture = layout.picture;
  if (column < 0 || row < 0) return false;
  const int64_t px = int64_t(column) * layout.cell.width + layout.cell.width / 2 - picture.x;
  const int64_t py = int64_t(row) * layout.cell.height + layout.cell.height / 2 - picture.y;
  if (!PointOnGrid(px, py, picture.width, picture.height, frameWidth, frameHeight, x, y)) return false;
  // Half the cell's pixels, rounded up.
  spanX = int((int64_t(layout.cell.width) * frameWidth + 2 * int64_t(picture.width) - 1) /
              (2 * int64_t(picture.width)));
  spanY = int((int64_t(layout.cell.height) * frameHeight + 2 * int64_t(picture.height) - 1) /
              (2 * int64_t(picture.height)));
  return true;
}
