// Pictures of the current screen as RGB images: the text page drawn with the
// 8x16 font (8 or 9 dots a cell), or the framebuffer in its palette. The window
// draws every frame with these; the PNG writer saves them.
#pragma once
#include <cstdint>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
};

// Renders the text page; cellWidth 9 repeats the 8th column for the line-drawing
// codes 192-223, as VGA does. The cursor is drawn when it is shown and cursorOn.
RgbImage RenderTextPage(int cellWidth, bool cursorOn, bool blinkOn);
// The same into an image of the caller's, reusing its buffer.
void RenderTextPageInto(RgbImage& image, int cellWidth, bool cursorOn, bool blinkOn);
RgbImage RenderFrameBuffer();
// The text page's blinking, as on VGA: a shown cursor is on for a quarter
// second and off for one; characters with the blink bit change half as often.
constexpr uint64_t CursorBlinkMs = 250;
constexpr uint64_t TextBlinkMs = 500;
inline bool CursorPhase(uint64_t nowMs) { return (nowMs / CursorBlinkMs) % 2 == 0; }
inline bool TextBlinkPhase(uint64_t nowMs) { return (nowMs / TextBlinkMs) % 2 == 0; }
// Whether the passing of time changes the picture: in text mode, a shown
// cursor or a character with the blink bit.
bool ScreenBlinks();

// Text page or framebuffer, whichever mode is in force.
RgbImage RenderScreen(int cellWidth = 8);

// The width over the height of one pixel of RenderScreen's image, as the screen
// shows it on a 4:3 monitor.
double ScreenPixelAspect(int cellWidth = 8);
