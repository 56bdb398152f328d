// Where a PC monitor's 4:3 picture goes in an output of some size, as every
// backend that shows pixels of its own places it (the window, the terminal's
// images): whatever the mode's pixel grid (720x400 text, 640x480 or 320x200
// graphics).
#pragma once
#include <vector>

// The picture's nominal size; it is shown at a whole multiple of it where one fits.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Centred, in 4:3, at the largest whole multiple of 640x480 that fits, or as
// large as fits when not even one does (a small window). Nothing for an empty
// output.
PictureRect FitPicture(int outputWidth, int outputHeight);

// Which source pixels [from, to) one output pixel of a scaled row or column
// shows: the one it lies on when the picture is enlarged, the whole span it
// covers when it is shrunk, so that a one-dot stroke is not skipped.
struct Span {
  int from = 0, to = 0;
};
std::vector<Span> ScaleSpans(int source, int target);
