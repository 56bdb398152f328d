#include <algorithm>
#include <cstdint>

#include "shell/main_menu.h"

namespace {

// (a * b) div c with the product in 32 bits and the quotient kept in 16, as
// the adapter's numbers have always been combined. A zero divisor, or any
// value the adapter could not report, gives 0 rather than a fault.
uint16_t ScaledPixels(int32_t a, uint16_t b, uint16_t c) {
  if (c == 0 || a <= 0) return 0;
  int64_t product = int64_t(a) * b;        // fits: |a| < 2^31, b < 2^16
  uint32_t product32 = uint32_t(product);  // the 32-bit product
  return uint16_t(product32 / c);
}

uint16_t ClampPixels(int v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); }

}  // namespace

PlotArea ComputePlotArea(int maxX, int maxY, uint16_t xAspect, uint16_t yAspect) {
  PlotArea area;
  int width = std::max(maxX - 50, 0);
  area.width = ClampPixels(width);
  area.height = ScaledPixels(area.width, xAspect, yAspect);
  if (area.height > maxY) {
    area.height = ClampPixels(maxY);
    area.width = ScaledPixels(area.height, yAspect, xAspect);
  }
  area.centreColumn = area.width / 2;
  area.centreRow = area.height / 2;
  return area;
}
