// What the window's key and text-input events mean to the emulated PC keyboard.
// Pure functions of the event, so the whole mapping can be tested as a table.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

enum class WindowKeyKind : uint8_t {
  None,              // nothing for the program (or it comes as text input instead)
  Key,               // one code for the keyboard buffer
  ExtendedKey,       // 0 followed by the scan code in `code`
  Slower,            // Ctrl+F11: halve the iteration budget
  Faster,            // Ctrl+F12: double it
  Screenshot,        // Ctrl+F5: save the screen as a PNG
  Animation,         // Ctrl+Alt+F5 or Ctrl+Shift+F5: start or stop recording an animation
  ToggleFullscreen,  // Alt+Enter
};

struct WindowKey {
  WindowKeyKind kind = WindowKeyKind::None;
  uint8_t code = 0;
};

// A key-down event. Printable characters are not handled here: they arrive as
// text input, so that the user's keyboard layout decides what a key types.
WindowKey MapKeyDown(SDL_Keycode key, uint16_t modifiers, bool repeat);

// The codes a text-input event (UTF-8) types: printable ASCII as itself, other
// characters that code page 437 has as their codes 128-255, the rest dropped.
std::vector<uint8_t> MapTextInput(std::string_view utf8);
