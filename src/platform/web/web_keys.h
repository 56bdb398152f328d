// What the browser's keydown events mean to the emulated PC keyboard. Pure
// functions of the event's fields, so the whole mapping can be tested as a
// table, natively and in the WebAssembly build.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/mouse.h"

enum class WebKeyKind : uint8_t {
  None,         // nothing for the program (the browser may keep it)
  Key,          // one code for the keyboard buffer
  ExtendedKey,  // 0 followed by the scan code in `code`
  Slower,       // Ctrl+F11: halve the iteration budget
  Faster,       // Ctrl+F12: double it
};

struct WebKey {
  WebKeyKind kind = WebKeyKind::None;
  uint8_t code = 0;
};

// The modifier flags of a KeyboardEvent, as the page passes them on.
enum WebModifier : uint8_t {
  WebCtrl = 1,
  WebAlt = 2,
  WebShift = 4,
  WebMeta = 8,
  WebAltGraph = 16,
};

// A keydown event: `key` is KeyboardEvent.key in UTF-8, which is either the
// character the key types under the user's layout ("a", "A", "é") or the
// key's name ("Enter", "ArrowUp", "F5"). The keypad already reports its
// second meaning by name while Num Lock is off ("Home" for keypad 7), and
// its digit while it is on.
WebKey MapBrowserKey(std::string_view key, uint8_t modifiers);

// The page's pointer events on the picture's canvas: kind 0 a move, 1 a
// button pressed (domButton as PointerEvent.button numbers it: 0 left, 1
// middle, 2 right), 2 a wheel step up, 3 down. False for one the program has
// no use for (another button, an unknown kind).
bool MapBrowserPointer(int kind, int domButton, MouseAction& action, MouseButton& button);

// The page gives where the pointer is in 65536ths of the picture's width and
// height: the canvas is the 4:3 picture, with no bars of its own.
constexpr int WebPointerScale = 65536;
