// Building the rows a dialog test expects: framed windows over a blank screen,
// written the way the screen shows them (code page 437 box characters).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "support/console_state.h"
#include "support/keys.h"
#include "support/screen.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace screen {

inline std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}
// Text centred in `width` columns as the dialogs centre it (an odd leftover
// puts the extra blank on the right).
inline std::string Centred(std::string_view text, size_t width) {
  return std::string((width - text.size()) / 2, ' ') + std::string(text);
}
// Text whose first character stands at screen column `column`.
inline std::string At(int column, std::string_view text) {
  return std::string(size_t(column - 1), ' ') + std::string(text);
}
// A frame line or a side row, built by appending (g++ 12 warns falsely about
// "literal" + std::string at -O2).
inline std::string FrameRow(char left, std::string_view inner, char right) {
  std::string s(1, left);
  s += inner;
  s += right;
  return s;
}
inline std::string Top(size_t width) { return FrameRow('\xDA', std::string(width, '\xC4'), '\xBF'); }
inline std::string Bottom(size_t width) { return FrameRow('\xC0', std::string(width, '\xC4'), '\xD9'); }
inline std::string Side(std::string_view inner, size_t width) {
  return FrameRow('\xB3', Padded(inner, width), '\xB3');
}

}  // namespace screen

// Starts the headless console with the text-window layer on it.
inline void StartConsole(bool monochrome = false) {
  HeadlessStart({.monochrome = monochrome});
  InitTextWindows();
}

// The same key `times` times, for walking menus and clearing fields.
inline std::string Repeat(std::string_view key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key;
  return s;
}

// The check every dialog takes: run over a screen with something on every cell
// (the cursor on too, where `cursorOn`), with the keys `script` queues, the
// dialog must put back everything it drew over and take exactly the keys
// scripted. `what` names the case in a failure.
inline void ExpectScreenRestored(std::string_view what, const std::function<void()>& script,
                                 const std::function<void()>& dialog, bool cursorOn = false) {
  StartConsole();
  FillScreenWithLetters();
  if (cursorOn) SetCursorVisible(true);
  const ConsoleState before = ConsoleState::Now();
  script();
  dialog();
  EXPECT_EQ(HeadlessScriptLeft(), 0u) << what << ": not every scripted key was taken";
  EXPECT_TRUE(ConsoleState::Now() == before) << what << ": the screen is not as it was";
}

// The same with the keys written as text (support/keys.h).
inline void ExpectScreenRestored(std::string_view what, const std::string& keys,
                                 const std::function<void()>& dialog, bool cursorOn = false) {
  ExpectScreenRestored(
      what, [&keys] { Keys(keys); }, dialog, cursorOn);
}
