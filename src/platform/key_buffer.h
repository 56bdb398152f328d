// The emulated PC keyboard buffer: key codes in the order they were typed, and
// nothing else. It neither waits nor presents; KeyPressed and ReadKey
// (keyboard.h) do that around it. An extended key is one entry that reads as
// two codes, 0 and then its scan code.
#pragma once
#include <cstdint>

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
