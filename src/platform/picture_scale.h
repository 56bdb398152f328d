// How the emulated screen is scaled to a picture of any size, the same way in
// the window as on the page: at or above the picture's own size, widened by
// whole pixels with the nearest dot and then smoothly (bilinear) for the
// fraction left, so that no column or row of a glyph is dropped as a
// nearest-dot scale by a fraction would drop it; below its size in either
// direction, averaged over each dot's area, so that a one-dot stroke still
// adds its share and shows as a fainter line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen_render.h"

// The weights of one target line add up to this.
constexpr int ScaleWeightOne = 256;

// One direction of a scale: for each target line (a column or a row), the
// source lines it takes and with what weight.
struct ScaleAxis {
  int source = 0, target = 0;
  std::vector<int> firstTap;  // target + 1 entries: line i's taps are [firstTap[i], firstTap[i + 1])
  std::vector<int> line;      // the source line of each tap
  std::vector<uint16_t> weight;
  // The source lines [from, to) target line i reads.
  int From(int i) const { return line[size_t(firstTap[size_t(i)])]; }
  int To(int i) const { return line[size_t(firstTap[size_t(i) + 1] - 1)] + 1; }
  // Whether target lines i and j read the same source lines alike.
  bool SameTaps(int i, int j) const;
};

enum class ScaleRule {
  Smooth,   // widened by whole dots, then smoothed for the fraction left
  Area,     // averaged over each target dot's area
  Nearest,  // each target dot the nearest source dot (--integer-scaling: the blocky look)
};

// How a picture of sourceWidth x sourceHeight is shown at targetWidth x
// targetHeight: averaged by area when it is smaller in either direction, else
// smoothed, or with integer scaling (picture_fit.h) the nearest dot.
ScaleRule PictureScaleRule(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);
// A target smaller than the source is always averaged by area.
ScaleAxis MakeScaleAxis(int source, int target, ScaleRule rule);

// The target's rows [firstY, endY) and columns [firstX, endX) of the image
// scaled along `across` and `down`, as 0xRRGGBB, row by row, endX - firstX a row.
void ScaleRegion(const RgbImage& image, const ScaleAxis& across, const ScaleAxis& down, int firstY, int endY,
                 int firstX, int endX, std::vector<uint32_t>& out);
