// The keyboard as the program reads it: the key names, and the two calls that
// read the buffer (key_buffer.h). The polls and waits of these two calls are
// where the platform presents the screen, paces the program and ends it on
// request (pacing.h).
#pragma once
#include <cstdint>

#include "platform/key_buffer.h"

// Scan codes of the extended keys (second code after 0), as the PC's BIOS
// gives them for the keys alone and with Shift, Ctrl or Alt.
// clang-format off
enum ScanCode : uint8_t {
  ScanCtrlAt = 3, ScanShiftTab = 15,
  ScanAltQ = 16, ScanAltW, ScanAltE, ScanAltR, ScanAltT, ScanAltY, ScanAltU, ScanAltI, ScanAltO, ScanAltP,
  ScanAltA = 30, ScanAltS, ScanAltD, ScanAltF, ScanAltG, ScanAltH, ScanAltJ, ScanAltK, ScanAltL,
  ScanAltZ = 44, ScanAltX, ScanAltC, ScanAltV, ScanAltB, ScanAltN, ScanAltM,
  ScanF1 = 59, ScanF2, ScanF3, ScanF4, ScanF5, ScanF6, ScanF7, ScanF8, ScanF9, ScanF10,
  ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
  ScanShiftF1 = 84, ScanShiftF2, ScanShiftF3, ScanShiftF4, ScanShiftF5,
  ScanShiftF6, ScanShiftF7, ScanShiftF8, ScanShiftF9, ScanShiftF10,
  ScanCtrlF1 = 94, ScanCtrlF2, ScanCtrlF3, ScanCtrlF4, ScanCtrlF5,
  ScanCtrlF6, ScanCtrlF7, ScanCtrlF8, ScanCtrlF9, ScanCtrlF10,
  ScanAltF1 = 104, ScanAltF2, ScanAltF3, ScanAltF4, ScanAltF5,
  ScanAltF6, ScanAltF7, ScanAltF8, ScanAltF9, ScanAltF10,
  ScanCtrlLeft = 115, ScanCtrlRight = 116, ScanCtrlEnd = 117, ScanCtrlPgDn = 118, ScanCtrlHome = 119,
  ScanAlt1 = 120, ScanAlt2, ScanAlt3, ScanAlt4, ScanAlt5, ScanAlt6, ScanAlt7, ScanAlt8, ScanAlt9, ScanAlt0,
  ScanCtrlPgUp = 132, ScanF11 = 133, ScanF12 = 134,
  ScanShiftF11 = 135, ScanShiftF12 = 136, ScanCtrlF11 = 137, ScanCtrlF12 = 138, ScanAltF11 = 139, ScanAltF12 = 140,
  ScanCtrlUp = 141, ScanCtrlDown = 145, ScanCtrlIns = 146, ScanCtrlDel = 147,
  ScanAltHome = 151, ScanAltUp = 152, ScanAltPgUp = 153, ScanAltLeft = 155, ScanAltRight = 157,
  ScanAltEnd = 159, ScanAltDown = 160, ScanAltPgDn = 161, ScanAltIns = 162, ScanAltDel = 163,
};
// clang-format on
constexpr uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;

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
