// Building the rows a dialog test expects: framed windows over a blank screen,
// written the way the screen shows them (code page 437 box characters).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/keyboard.h"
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

// Pictures of the dialogs, for a person to look at: written only when
// CORVALEN_PICTURE_DIR names a folder, so a plain test run leaves no files.
inline void WritePicture(const std::string& name) {
  const char* folder = std::getenv("CORVALEN_PICTURE_DIR");
  if (folder == nullptr) return;
  EXPECT_TRUE(HeadlessWritePng(std::string(folder) + "/" + name + ".png")) << name;
}

// Scripts keys written as text: plain characters as they stand, and the named
// keys <Enter>, <Esc>, <Up>, <Down>, <Left>, <Right>, <Home>, <End>, <PgUp>,
// <PgDn>, <Ins>, <Del>, <Back>. "<Down>3" scripts Down, then the digit 3.
inline void Keys(std::string_view script) {
  struct Named {
    std::string_view name;
    bool extended;
    uint8_t code;
  };
  static const Named named[] = {
      {"<Enter>", false, KeyEnter}, {"<Esc>", false, KeyEsc},     {"<Back>", false, KeyBackspace},
      {"<Up>", true, ScanUp},       {"<Down>", true, ScanDown},   {"<Left>", true, ScanLeft},
      {"<Right>", true, ScanRight}, {"<Home>", true, ScanHome},   {"<End>", true, ScanEnd},
      {"<PgUp>", true, ScanPgUp},   {"<PgDn>", true, ScanPgDn},   {"<Ins>", true, ScanIns},
      {"<Del>", true, ScanDel},
  };
  while (!script.empty()) {
    bool matched = false;
    for (const Named& key : named) {
      if (script.substr(0, key.name.size()) != key.name) continue;
      if (key.extended) HeadlessExtendedKey(key.code);
      else HeadlessKey(key.code);
      script.remove_prefix(key.name.size());
      matched = true;
      break;
    }
    if (matched) continue;
    HeadlessKey(uint8_t(script.front()));
    script.remove_prefix(1);
  }
}

// The same key `times` times, for walking menus and clearing fields.
inline std::string Repeat(std::string_view key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key;
  return s;
}
