// The headless backend: the console with nothing attached, driven by tests and
// by the tools that make pictures. Keys come from a script; reading a key when
// the script is empty throws NoKeyQueued, so a test that forgot a key fails at
// once instead of hanging. Nothing is ever paced or delayed.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"

struct HeadlessOptions {
  bool monochrome = false;  // the equipment word reports a monochrome adapter
  bool cga = false;         // InitGraph detects a CGA adapter instead of VGA
  // The list of drawn texts kept, as for the terminal, so that a test can read
  // the words on a graphics screen (DrawnTexts).
  bool drawnTexts = true;
  // Consecutive empty KeyPressed polls, with nothing left in the script, after
  // which the program is taken to be waiting for a key that will never come.
  uint64_t idlePollLimit = 2'000'000;
};

// Thrown when the program waits for a key that the test did not script.
struct NoKeyQueued : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resets the whole platform (text page blank in light grey on black, window
// full screen, cursor at (1, 1) and visible, text mode, empty keyboard, no
// beeps) and installs the headless backend.
void HeadlessStart(const HeadlessOptions& options = {});

// Script keys. A scripted key becomes available to KeyPressed after
// `pollsBefore` polls that found the buffer empty (so a simulation runs that
// many iterations first), and at once to a ReadKey that waits.
void HeadlessType(std::string_view codes, uint32_t pollsBefore = 1);
void HeadlessKey(uint8_t code, uint32_t pollsBefore = 1);
void HeadlessExtendedKey(uint8_t scanCode, uint32_t pollsBefore = 1);
// A mouse event, scripted like a key; delivered as a backend delivers one, so
// it is dropped when the screen does not read that kind of event (WantMouse).
void HeadlessMouse(const MouseEvent& event, uint32_t pollsBefore = 1);
// Keys put straight into the keyboard buffer, as if typed all at once while the
// program was busy (bounded like the real buffer).
void HeadlessTypeAhead(std::string_view codes);
size_t HeadlessScriptLeft();

// The screen as a test reads it. Rows and columns are 1-based, absolute.
std::string HeadlessRow(int row);           // 80 characters
std::vector<std::string> HeadlessScreen();  // 25 rows
uint8_t HeadlessAttribute(int column, int row);
uint8_t HeadlessChar(int column, int row);
int HeadlessCursorColumn();  // absolute, 1-based
int HeadlessCursorRow();
bool HeadlessCursorShown();

struct HeadlessTone {
  unsigned frequencyHz;
  unsigned durationMs;  // the wait between start and stop
};
const std::vector<HeadlessTone>& HeadlessTones();
size_t HeadlessBeepCount();
void HeadlessClearTones();

// Writes the current screen (text page at 8 dots a cell, or the framebuffer)
// as a PNG. False when it could not be written.
bool HeadlessWritePng(const std::string& path);

// Pixel of the framebuffer (absolute coordinates), or -1 outside it.
int HeadlessPixel(int x, int y);
