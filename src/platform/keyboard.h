// The keyboard as the program reads it: the key names, and the two calls that
// read the buffer (key_buffer.h). The polls and waits of these two calls are
// where the platform presents the screen, paces the program and ends it on
// request (pacing.h).
#pragma once
#include <cstdint>

#include "platform/key_buffer.h"

// Scan codes of the extended keys (second code after 0).
enum ScanCode : uint8_t {
  ScanF1 = 59, ScanF2, ScanF3, ScanF4, ScanF5, ScanF6, ScanF7, ScanF8, ScanF9, ScanF10,
  ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
  ScanF11 = 133, ScanF12 = 134,
};
constexpr uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;

// True when a key is waiting. A poll that finds none lets the platform present
// the screen and pace the program (see pacing.h); it never blocks for long.
bool KeyPressed();
// Waits for a key and returns one code: 0 for an extended key, whose scan code
// the next call returns.
uint8_t ReadKey();
