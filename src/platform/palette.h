// The colours the backends show: the 16 standard PC colours, and CGA palette 0.
#pragma once
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};
extern const Rgb PcPalette[16];
extern const Rgb CgaPalette0[4];
