// The emulated PC keyboard: a small buffer of key codes, filled by the backend.
// An extended key is one entry that reads as two codes, 0 and then its scan code.
#pragma once
#include <cstdint>

// Scan codes of the extended keys (second code after 0).
enum ScanCode : uint8_t {
  ScanF1 = 59, ScanF2, ScanF3, ScanF4, ScanF5, ScanF6, ScanF7, ScanF8, ScanF9, ScanF10,
  ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
  ScanF11 = 133, ScanF12 = 134,
};
constexpr uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;

// Like the PC's buffer it holds a handful of keys; keys typed into a full
// buffer are dropped, so a flood of input cannot grow memory.
constexpr int KeyBufferSize = 16;

// True when a key is waiting. A poll that finds none lets the platform present
// the screen and pace the program (see pacing.h); it never blocks for long.
bool KeyPressed();
// Waits for a key and returns one code: 0 for an extended key, whose scan code
// the next call returns.
uint8_t ReadKey();

// Reads and drops every key typed so far: those in the buffer and behind it,
// the rest of a half-read extended key, and what the backend has received but
// not yet delivered. Unlike a KeyPressed/ReadKey loop it never presents and
// never paces, so a program that drops what was typed while it handled a key
// does not wait out an iteration, and the next key typed is seen at once.
void DropTypedKeys();

// Put one key straight into the buffer. False when the buffer was full.
bool PushKey(uint8_t code);
bool PushExtendedKey(uint8_t scanCode);

// For backends: a key the user typed. Keys that arrive faster than the program
// reads them (a paste, a burst over a slow link) wait behind the full buffer
// and move into it as the program reads, instead of being lost; the queue
// behind the buffer is bounded too, and keys beyond it are dropped.
constexpr int KeyQueueBehindBuffer = 256;
bool DeliverKey(uint8_t code);
bool DeliverExtendedKey(uint8_t scanCode);
// For the core and backends: whether a key (or the scan code of a half-read
// extended key) is waiting, without polling, pacing or presenting.
bool KeyWaiting();
// Empties the buffer and the keys behind it, and forgets a half-read extended key.
void ResetKeyboard();
