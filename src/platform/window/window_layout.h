// The geometry of the window's picture: a PC monitor's 4:3 screen, whatever
// the mode's pixel grid (720x400 text, 640x480 or 320x200 graphics).
#pragma once

#include "platform/picture_fit.h"

// The whole-number scale of 640x480 the window opens at: 2, or less when the
// desktop's usable area is smaller; at least 1.
int OpeningScale(int usableWidth, int usableHeight);

// Where a point of the window lands on the picture: the window's point
// (pointX, pointY) of a window pointWidth x pointHeight points whose output
// is outputWidth x outputHeight pixels (more on a high-density display), as
// the cell of a grid gridWidth x gridHeight laid over the picture (the 80x25
// text page, or the framebuffer's pixels). False on the black bars around
// the picture or outside the window.
bool PointOnPicture(int pointX, int pointY, int pointWidth, int pointHeight, int outputWidth, int outputHeight,
                    int gridWidth, int gridHeight, int& gridX, int& gridY);
