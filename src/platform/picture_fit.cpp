#include "platform/picture_fit.h"

#include <algorithm>
#include <cstdint>

PictureRect FitPicture(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int scale = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
  int width = 0, height = 0;
  if (scale >= 1) {
    width = PictureWidth * scale;
    height = PictureHeight * scale;
  } else if (int64_t(outputWidth) * 3 > int64_t(outputHeight) * 4) {
    height = outputHeight;  // wider than 4:3: bars left and right
    width = int(int64_t(height) * 4 / 3);
  } else {
    width = outputWidth;
    height = int(int64_t(width) * 3 / 4);
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

std::vector<Span> ScaleSpans(int source, int target) {
  std::vector<Span> spans(size_t(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    const int from = int(int64_t(i) * source / target);
    spans[size_t(i)] = {from, std::max(from + 1, int(int64_t(i + 1) * source / target))};
  }
  return spans;
}
