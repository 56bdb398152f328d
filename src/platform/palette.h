// The colours the backends show: the 16 standard PC colours, and CGA palette 0.
#pragma once
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};
extern const Rgb PcPalette[16];
extern const Rgb CgaPalette0[4];

// Black and white, for CGA's two-colour mode.
extern const Rgb MonoPalette[2];
// How far apart two colours look, as the squared distance of their RGB values:
// what a backend with fewer or other colours picks the nearest by.
int ColourDistance(Rgb a, Rgb b);

struct FrameBuffer;
// The palette a framebuffer's colour indices refer to (as many entries as the
// mode has colours).
const Rgb* FrameBufferPalette(const FrameBuffer& frameBuffer);
