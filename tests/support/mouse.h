// Scripting mouse events for the headless backend: by text cell (absolute,
// 1-based) or, in graphics mode, by framebuffer pixel.
#pragma once
#include <cstdint>

#include "platform/headless.h"
#include "platform/mouse.h"

inline MouseEvent AtCell(MouseAction action, int column, int row, MouseButton button = MouseButton::None) {
  MouseEvent e;
  e.action = action;
  e.button = button;
  e.column = column;
  e.row = row;
  return e;
}

inline void ClickCell(int column, int row, MouseButton button = MouseButton::Left, uint32_t pollsBefore = 1) {
  HeadlessMouse(AtCell(MouseAction::Press, column, row, button), pollsBefore);
}
inline void PointAtCell(int column, int row, uint32_t pollsBefore = 1) {
  HeadlessMouse(AtCell(MouseAction::Move, column, row), pollsBefore);
}
inline void WheelAtCell(bool up, int column, int row, uint32_t pollsBefore = 1) {
  HeadlessMouse(AtCell(up ? MouseAction::WheelUp : MouseAction::WheelDown, column, row), pollsBefore);
}
inline void ClickPixel(int x, int y, MouseButton button = MouseButton::Left, uint32_t pollsBefore = 1) {
  MouseEvent e = AtCell(MouseAction::Press, 1, 1, button);
  e.x = x;
  e.y = y;
  HeadlessMouse(e, pollsBefore);
}
