// The mouse as the program reads it. A backend delivers what the pointer did
// (DeliverMouse); the event takes its place in the keyboard buffer as an
// extended key with the scan code ScanMouse, in the order things happened, so
// that every screen reads the mouse through its own key loop and the rules of
// that loop (what is redrawn, the key flush) hold for the mouse as well. After
// ReadKey gave ScanMouse, TakeMouseEvent says what the pointer did.
//
// A screen says which events it reads (WantMouse); no others are delivered, so
// a screen that reads no mouse sees nothing of it.
#pragma once
#include <cstdint>

enum class MouseAction : uint8_t { Move, Press, WheelUp, WheelDown };
enum class MouseButton : uint8_t { None, Left, Middle, Right };

struct MouseEvent {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;  // for Press
  int column = 0, row = 0;                 // the text cell under the pointer, 1-based, absolute
  int x = -1, y = -1;                      // the framebuffer pixel in graphics mode, else -1
  // How many pixels the pointer's place reaches either side of (x, y): 0 for
  // a pointer on one pixel, half a character cell in a terminal, whose click
  // cannot tell the pixels of its cell apart.
  int spanX = 0, spanY = 0;
  bool operator==(const MouseEvent&) const = default;
};

// No BIOS key has this scan code.
constexpr uint8_t ScanMouse = 255;

// What a screen reads of the mouse, as flags.
constexpr uint8_t MouseClicks = 1;  // button presses
constexpr uint8_t MouseWheel = 2;
constexpr uint8_t MouseMotion = 4;  // the pointer moved to another cell or pixel

// Sets what is delivered from now on and returns what was set before. Events
// already waiting that are no longer wanted are dropped: they were meant for
// the screen that just ended. Off at start.
uint8_t WantMouse(uint8_t interest);
uint8_t MouseWanted();

// For backends: false when the event is not wanted or the queue is full. A
// move that follows a move still waiting replaces it, so that a pointer swept
// across the screen leaves one event, not hundreds.
bool DeliverMouse(const MouseEvent& event);

// For backends in graphics mode: the event at a framebuffer pixel, with the
// text cell of the 80x25 page that covers it. False (and the event unchanged)
// for a pixel outside the framebuffer.
bool PlaceMouseAtPixel(MouseEvent& event, int x, int y);

// Whether the next code ReadKey gives is the ScanMouse of a mouse event (the 0
// before it already read).
bool MouseEventToCome();
// The event of the ScanMouse read last.
MouseEvent TakeMouseEvent();
