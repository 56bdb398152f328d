// The framebuffer as an image at the terminal's own pixels: where it lies over
// the 80x25 cell area, the image scaled into the palette's colours, the bands
// of it that changed, and the bytes that bring them to the terminal in sixel
// or in the kitty graphics protocol. Plain functions; the backend does the I/O.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/picture_fit.h"

// How a terminal shows pixels of its own, if it does.
enum class ImageProtocol { None, Sixel, Kitty };

// A cell's size in the terminal's pixels; zero when not known.
struct CellSize {
  int width = 0, height = 0;
  bool Known() const { return width > 0 && height > 0; }
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The cell area the image lies over: the text page's.
constexpr int PictureColumns = 80, PictureRows = 25;

// The image laid over the cell area (`columns` x `rows` cells at the screen's
// top left): its size in the terminal's pixels and the 4:3 picture inside it,
// placed as the window places it (the largest whole multiple of 640x480 that
// fits, else as large as fits, centred); the rest is black.
struct PictureLayout {
  CellSize cell;
  int columns = 0, rows = 0;
  int width = 0, height = 0;
  PictureRect picture;
  // Where the cell area's top left stands on the terminal that draws the
  // image (0-based): inside tmux, the pane's place on the terminal outside.
  int originColumn = 0, originRow = 0;
};
// The layout on a screen of `screenRows` rows (at least 80 columns); empty
// (width 0) when the cell size is not known. A sixel image keeps off the
// screen's last row, which it would scroll.
PictureLayout LayOutPicture(CellSize cell, int screenRows, ImageProtocol protocol);
// Cells larger than any font anyone uses are taken as this large at most, so
// that a terminal's odd answer cannot make the image huge.
constexpr int MaxCellWidth = 48, MaxCellHeight = 96;

// The image over the cell area, one colour index a pixel (indices of the
// palette the framebuffer's mode uses).
struct PictureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // The rectangle is not empty and lies inside the image.
  bool Holds(const PixelRect& r) const {
    return !r.Empty() && r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
  }
};

// Draws the framebuffer into `image` as `layout` places it: enlarged, each
// image pixel shows the framebuffer pixel it lies on; shrunk, the least common
// colour of the pixels it covers, so that a lone dot or a one-pixel line stays
// visible. Only the image pixels that the framebuffer rows and columns differing
// from `previous` reach are drawn again, unless `whole` (or the image has a
// new size); `previous` then holds the framebuffer's pixels.
void ScaleFrameIntoImage(const FrameBuffer& frame, const PictureLayout& layout, bool whole,
                         std::vector<uint8_t>& previous, PictureImage& image);

// The runs of cell rows in which `now` differs from `shown` (same size), each
// narrowed to the columns of its changes; for sixel, whose images start at a
// cell, widened to whole cells. Empty when nothing changed.
std::vector<PixelRect> ChangedBands(const PictureImage& shown, const PictureImage& now, CellSize cell,
                                    bool wholeCells);

// A sixel image of the rectangle of `image`, in the palette's colours,
// run-length encoded; every pixel of the rectangle is set, the pixels of its
// last six-row band below the rectangle are left as they are.
void AppendSixel(const PictureImage& image, const PixelRect& rect, const Rgb* palette, int colours,
                 std::string& out);

// The kitty graphics protocol's image of this id: the whole image sent and
// placed at the cursor (`Transmit`), or a rectangle of it written into the
// image in place (`Update`); zlib-compressed RGB in chunks, no replies asked for.
void AppendKittyTransmit(const PictureImage& image, const Rgb* palette, int colours, unsigned id,
                         std::string& out);
void AppendKittyUpdate(const PictureImage& image, const PixelRect& rect, const Rgb* palette, int colours,
                       unsigned id, std::string& out);
// Removes the image of this id and its data.
std::string KittyDelete(unsigned id);
// Ends a chunked kitty transmission cut short (a last, empty chunk); nothing
// where none is in progress.
constexpr char EndKittyTransmission[] = "\x1b_Gq=2,m=0;\x1b\\";

// Synchronized output: the terminal shows a frame only once it is whole.
constexpr char BeginSynchronizedFrame[] = "\x1b[?2026h";
constexpr char EndSynchronizedFrame[] = "\x1b[?2026l";

// The image as the terminal shows it, and what it is made from.
struct ImageScreen {
  ImageProtocol protocol = ImageProtocol::None;
  PictureLayout layout;
  PictureImage image;                  // the frame being made
  PictureImage shown;                  // the frame the terminal has
  std::vector<uint8_t> previousFrame;  // the framebuffer's pixels it was made from
  bool onTerminal = false;             // an image is up (a new one goes up whole)
};
// The kitty image's id.
constexpr unsigned KittyImageId = 1;

// The bytes that bring the terminal's image to the framebuffer as `layout`
// places it with `protocol`, in one synchronized frame: the whole image when
// none is up or its layout or protocol changed, else only the bands that
// changed; empty when nothing did. `closing` is what ends the frame if it is
// cut short. Pre: the cursor is hidden.
std::string ImageFrame(const FrameBuffer& frame, const PictureLayout& layout, ImageProtocol protocol,
                       ImageScreen& screen, std::string& closing);
// The bytes that take the image away (the cells under a sixel image are
// cleared by the caller); the next frame goes up whole.
std::string RemoveImage(ImageScreen& screen);

// The framebuffer pixel under the middle of a terminal cell (0-based) of the
// image, and how many pixels the cell reaches either side of it; false for a
// cell off the picture.
bool ImagePixelOfCell(const PictureLayout& layout, int frameWidth, int frameHeight, int column, int row,
                      int& x, int& y, int& spanX, int& spanY);
