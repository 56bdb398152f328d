// Placing a pointer on the console in graphics mode; the queue itself lives
// with the keys (key_buffer.cpp).
#include "platform/mouse.h"

#include "platform/console.h"
#include "platform/graphics.h"

bool PlaceMouseAtPixel(MouseEvent& event, int x, int y) {
  const FrameBuffer frame = CurrentFrameBuffer();
  if (frame.width <= 0 || frame.height <= 0 || x < 0 || y < 0 || x >= frame.width || y >= frame.height)
    return false;
  event.x = x;
  event.y = y;
  event.column = int(int64_t(x) * ScreenColumns / frame.width) + 1;
  event.row = int(int64_t(y) * ScreenRows / frame.height) + 1;
  return true;
}
