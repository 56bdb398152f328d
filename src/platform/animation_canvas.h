// The screen as a frame of an animation: the headless renderer's picture (the
// text page at 8 dots a cell, or the framebuffer) in the 16 PC colours,
// centred on a canvas of one size for the whole run, as the modes change.
#pragma once
#include <cstdint>
#include <vector>

constexpr int AnimationWidth = 640, AnimationHeight = 480;

struct AnimationCanvas {
  // A PC colour number a pixel, row by row, AnimationWidth x AnimationHeight.
  std::vector<uint8_t> pixels;
  // Where the screen's picture lies on it.
  int left = 0, top = 0, width = 0, height = 0;
  // What was drawn, so that an unchanged screen is not drawn again.
  uint64_t consoleGeneration = 0, graphicsGeneration = 0;
  std::vector<uint8_t> page;  // the text page drawn: a write through it bumps no generation
  bool graphics = false, cursorPhase = false, blinkPhase = false, drawn = false;
};

// Draws the screen as it stands, the cursor and blinking text in their phase
// at nowMs. False when the canvas already showed just that.
bool DrawScreenOnCanvas(AnimationCanvas& canvas, uint64_t nowMs);
