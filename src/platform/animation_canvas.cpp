#include "platform/animation_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/screen_render.h"

namespace {

// The PC colour a renderer's pixel shows: exact for the 16 colours, the
// nearest for another palette's (CGA's).
uint8_t PcColourOf(const uint8_t* rgb) {
  const Rgb colour{rgb[0], rgb[1], rgb[2]};
  int best = 0, bestDistance = ColourDistance(colour, PcPalette[0]);
  for (int i = 1; i < 16 && bestDistance > 0; ++i) {
    const int distance = ColourDistance(colour, PcPalette[i]);
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  return uint8_t(best);
}

void Place(AnimationCanvas& canvas, int width, int height) {
  canvas.width = std::min(width, AnimationWidth);
  canvas.height = std::min(height, AnimationHeight);
  canvas.left = (AnimationWidth - canvas.width) / 2;
  canvas.top = (AnimationHeight - canvas.height) / 2;
}

void DrawImage(AnimationCanvas& canvas, const RgbImage& image) {
  Place(canvas, image.width, image.height);
  // Runs of one colour are most of a screen: the last colour is kept.
  const uint8_t* last = nullptr;
  uint8_t lastColour = 0;
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = &canvas.pixels[size_t(canvas.top + y) * AnimationWidth + size_t(canvas.left)];
    const uint8_t* from = &image.rgb[size_t(y) * size_t(image.width) * 3];
    for (int x = 0; x < canvas.width; ++x, from += 3) {
      if (!last || std::memcmp(last, from, 3) != 0) {
        lastColour = PcColourOf(from);
        last = from;
      }
      row[x] = lastColour;
    }
  }
}

}  // namespace

bool DrawScreenOnCanvas(AnimationCanvas& canvas, uint64_t nowMs) {
  const bool graphics = InGraphicsMode();
  const bool cursorPhase = CursorPhase(nowMs), blinkPhase = TextBlinkPhase(nowMs);
  const bool blinks = !graphics && ScreenBlinks();
  if (canvas.drawn && canvas.graphics == graphics && canvas.consoleGeneration == ConsoleGeneration() &&
      canvas.graphicsGeneration == GraphicsGeneration() &&
      (!blinks || (canvas.cursorPhase == cursorPhase && canvas.blinkPhase == blinkPhase)) &&
      (graphics || std::memcmp(canvas.page.data(), ShownTextPage(), TextPageBytes) == 0))
    return false;
  canvas.pixels.assign(size_t(AnimationWidth) * AnimationHeight, 0);
  const FrameBuffer frame = CurrentFrameBuffer();
  if (graphics && frame.pixels && frame.colours == 16 && !frame.cga) {
    // The framebuffer's numbers are the PC colours already.
    Place(canvas, frame.width, frame.height);
    for (int y = 0; y < canvas.height; ++y)
      std::memcpy(&canvas.pixels[size_t(canvas.top + y) * AnimationWidth + size_t(canvas.left)],
                  frame.pixels + size_t(y) * size_t(frame.width), size_t(canvas.width));
  } else {
    DrawImage(canvas, graphics ? RenderFrameBuffer() : RenderTextPage(8, cursorPhase, blinkPhase));
  }
  canvas.page.assign(ShownTextPage(), ShownTextPage() + TextPageBytes);
  canvas.drawn = true;
  canvas.graphics = graphics;
  canvas.consoleGeneration = ConsoleGeneration();
  canvas.graphicsGeneration = GraphicsGeneration();
  canvas.cursorPhase = cursorPhase;
  canvas.blinkPhase = blinkPhase;
  return true;
}
