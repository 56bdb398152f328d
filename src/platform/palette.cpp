#include "platform/palette.h"

#include "platform/graphics.h"

int ColourDistance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

const Rgb* FrameBufferPalette(const FrameBuffer& frameBuffer) {
  if (frameBuffer.colours == 2) return MonoPalette;
  if (frameBuffer.colours == 4) return CgaPalette0;
  return PcPalette;
}
