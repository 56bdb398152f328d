// Where a PC monitor's 4:3 picture goes in an output of some size, as every
// backend that shows pixels of its own places it (the window, the page, the
// terminal's images), whatever the mode's pixel grid (720x400 text, 640x480
// or 320x200 graphics); and where a pointer on it lands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/mouse.h"

// The picture's nominal size: the smallest a window opens at.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Whole multiples of 640x480 only (--integer-scaling), for those who want
// every dot the same size; off at start.
void SetIntegerScaling(bool on);
bool IntegerScaling();

// Where the picture goes in an output of the given size: centred, the largest
// 4:3 rectangle that fits (with integer scaling, the largest whole multiple
// of 640x480 that fits, or as large as fits when not even one does). Nothing
// for an empty output.
PictureRect FitPicture(int outputWidth, int outputHeight);
// The same at whole multiples of 640x480 only, whatever the setting: for a
// picture of palette colours, which has no colours to smooth with (the
// terminal's images).
PictureRect FitPictureInWholeMultiples(int outputWidth, int outputHeight);

// The size a window opens at: the largest 4:3 size within about 80 % of the
// desktop's usable area, never below 640x480 (x and y are 0).
PictureRect OpeningWindowSize(int usableWidth, int usableHeight);

// The cell of a grid gridWidth x gridHeight laid over a picture of
// pictureWidth x pictureHeight (in any unit) that holds its point (x, y);
// false for a point outside the picture.
bool PointOnGrid(int64_t x, int64_t y, int64_t pictureWidth, int64_t pictureHeight, int gridWidth,
                 int gridHeight, int& gridX, int& gridY);

// Places a pointer event at the point (x, y) of the picture on show, in the
// picture's own units (output pixels, a fraction of the page's canvas): on
// the cell of the text page, or in graphics mode on the framebuffer's pixel
// and the cell over it. True when the event is to be delivered: placed on the
// picture, or a wheel step, which zooms or scrolls wherever the pointer is.
bool PlaceMouseOnPicture(MouseEvent& event, int64_t x, int64_t y, int64_t pictureWidth,
                         int64_t pictureHeight);

// Which source pixels [from, to) one output pixel of a scaled row or column
// shows: the one it lies on when the picture is enlarged, the whole span it
// covers when it is shrunk, so that a one-dot stroke is not skipped.
struct Span {
  int from = 0, to = 0;
};
std::vector<Span> ScaleSpans(int source, int target);
