// The emulated PC keyboard buffer: key codes in the order they were typed, and
// nothing else. It neither waits nor presents; KeyPressed and ReadKey
// (keyboard.h) do that around it. An extended key is one entry that reads as
// two codes, 0 and then its scan code.
#pragma once
#include <cstdint>

#include "platform/mouse.h"

// Like the PC's buffer it holds a handful of keys; PushKey into a full buffer
// fails, so a flood of input cannot grow memory.
constexpr int KeyBufferSize = 16;

// Put one key straight into the buffer. False when the buffer was full.
bool PushKey(uint8_t code);
bool PushExtendedKey(uint8_t scanCode);

// For backends: a key the user typed. Keys that arrive faster than the program
// reads them (a paste, a burst over a slow link) wait behind the full buffer
// and move into it as the program reads, instead of being lost; the queue
// behind the buffer is bounded too, and keys beyond it are dropped (false).
constexpr int KeyQueueBehindBuffer = 256;
bool DeliverKey(uint8_t code);
bool DeliverExtendedKey(uint8_t scanCode);

// A mouse event put straight into the buffer, as PushKey puts a key: false when
// the screen does not read that kind of event or the buffer is full.
bool PushMouseEvent(const MouseEvent& event);

// While a journal is replayed, what the backends deliver goes to `to` instead
// of the buffer (a mouse event as the scan code ScanMouse); nullptr puts the
// buffer back.
void DivertDeliveries(void (*to)(uint8_t code, bool extended));

// The entry the next TakeKeyCode reads from (the one half read, while its scan
// code is to come), for the journal: every entry that enters the buffer gets
// the next serial number, so the journal tells one it has written down from
// one it has not. False when there is none.
struct TypedInput {
  uint64_t serial = 0;
  uint8_t code = 0;
  bool extended = false;
  bool isMouse = false;
  MouseEvent mouse;
};
bool NextTypedInput(TypedInput& input);

// Whether a key (or the scan code of a half-read extended key) is in the
// buffer. Unlike KeyPressed it only looks: no poll, no pacing, no presenting.
bool KeyBuffered();
// Whether the last code taken was the 0 of an extended key, whose scan code
// comes next.
bool ScanCodeToCome();
// The next code. Pre: KeyBuffered().
uint8_t TakeKeyCode();

// Empties the buffer and the keys behind it (mouse events too), and forgets a
// half-read extended key. What the screen reads of the mouse stays.
void ResetKeyboard();
