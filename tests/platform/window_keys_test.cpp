#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

using K = WindowKeyKind;

struct KeyRow {
  const char* what;
  SDL_Keycode key;
  uint16_t modifiers;
  bool repeat;
  WindowKeyKind kind;
  uint8_t code;
};

const KeyRow KeyRows[] = {
    {"Enter", SDLK_RETURN, KMOD_NONE, false, K::Key, KeyEnter},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, false, K::Key, KeyEnter},
    {"Enter held", SDLK_RETURN, KMOD_NONE, true, K::Key, KeyEnter},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, false, K::Key, KeyBackspace},
    {"Tab", SDLK_TAB, KMOD_NONE, false, K::Key, KeyTab},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, false, K::Key, KeyEsc},
    {"Up", SDLK_UP, KMOD_NONE, false, K::ExtendedKey, ScanUp},
    {"Down held", SDLK_DOWN, KMOD_NONE, true, K::ExtendedKey, ScanDown},
    {"Left", SDLK_LEFT, KMOD_NONE, false, K::ExtendedKey, ScanLeft},
    {"Right", SDLK_RIGHT, KMOD_SHIFT, false, K::ExtendedKey, ScanRight},
    {"Home", SDLK_HOME, KMOD_NONE, false, K::ExtendedKey, ScanHome},
    {"End", SDLK_END, KMOD_NONE, false, K::ExtendedKey, ScanEnd},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, false, K::ExtendedKey, ScanPgUp},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, false, K::ExtendedKey, ScanPgDn},
    {"Ins", SDLK_INSERT, KMOD_NONE, false, K::ExtendedKey, ScanIns},
    {"Del", SDLK_DELETE, KMOD_NONE, false, K::ExtendedKey, ScanDel},
    {"F1", SDLK_F1, KMOD_NONE, false, K::ExtendedKey, ScanF1},
    {"F5", SDLK_F5, KMOD_NONE, false, K::ExtendedKey, ScanF5},
    {"F10", SDLK_F10, KMOD_NONE, false, K::ExtendedKey, ScanF10},
    {"F11", SDLK_F11, KMOD_NONE, false, K::ExtendedKey, ScanF11},
    {"F12", SDLK_F12, KMOD_NONE, false, K::ExtendedKey, ScanF12},
    {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, false, K::ExtendedKey, ScanUp},
    {"keypad 7, Num Lock off", SDLK_KP_7, KMOD_NONE, false, K::ExtendedKey, ScanHome},
    {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, false, K::ExtendedKey, ScanPgDn},
    {"keypad 0, Num Lock off", SDLK_KP_0, KMOD_NONE, false, K::ExtendedKey, ScanIns},
    {"keypad point, Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, false, K::ExtendedKey, ScanDel},
    {"keypad 8, Num Lock on: a digit, as text", SDLK_KP_8, KMOD_NUM, false, K::None, 0},
    {"keypad 5, Num Lock off", SDLK_KP_5, KMOD_NONE, false, K::None, 0},
    {"a letter comes as text", SDLK_a, KMOD_NONE, false, K::None, 0},
    {"a digit comes as text", SDLK_7, KMOD_SHIFT, false, K::None, 0},
    {"space comes as text", SDLK_SPACE, KMOD_NONE, false, K::None, 0},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, false, K::Key, 1},
    {"Ctrl+Z", SDLK_z, KMOD_RCTRL, false, K::Key, 26},
    {"Ctrl+Alt+Q (AltGr)", SDLK_q, KMOD_LCTRL | KMOD_LALT, false, K::None, 0},
    {"a lone Shift", SDLK_LSHIFT, KMOD_LSHIFT, false, K::None, 0},
    {"Ctrl+F11", SDLK_F11, KMOD_LCTRL, false, K::Slower, 0},
    {"Ctrl+F11 held", SDLK_F11, KMOD_LCTRL, true, K::Slower, 0},
    {"Ctrl+F12", SDLK_F12, KMOD_RCTRL, false, K::Faster, 0},
    {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, false, K::Screenshot, 0},
    {"Ctrl+F5 held: one screenshot only", SDLK_F5, KMOD_LCTRL, true, K::None, 0},
    {"Ctrl+Alt+F5", SDLK_F5, KMOD_LCTRL | KMOD_LALT, false, K::Animation, 0},
    {"Ctrl+Alt+F5 held: one start or stop only", SDLK_F5, KMOD_RCTRL | KMOD_LALT, true, K::None, 0},
    {"Ctrl+Shift+F5, where the desktop keeps Ctrl+Alt+F5", SDLK_F5, KMOD_LCTRL | KMOD_RSHIFT, false,
     K::Animation, 0},
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, K::ToggleFullscreen, 0},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false, K::ToggleFullscreen, 0},
    {"Alt+Enter held: one switch only", SDLK_RETURN, KMOD_LALT, true, K::None, 0},
};

TEST(WindowKeys, KeyDownEventsBecomePcKeysOrWindowActions) {
  for (const KeyRow& row : KeyRows) {
    const WindowKey got = MapKeyDown(row.key, row.modifiers, row.repeat);
    EXPECT_EQ(int(got.kind), int(row.kind)) << row.what;
    EXPECT_EQ(int(got.code), int(row.code)) << row.what;
  }
}

struct TextRow {
  const char* what;
  std::string utf8;
  std::vector<uint8_t> codes;
};

TEST(WindowKeys, TextInputBecomesCodePage437Codes) {
  // clang-format off
  const TextRow rows[] = {
      {"letters and digits", "aZ9", {'a', 'Z', '9'}},
      {"space and punctuation", " .-+~", {' ', '.', '-', '+', '~'}},
      {"e acute", "\xC3\xA9", {130}},
      {"German sharp s and u umlaut", "\xC3\x9F\xC3\xBC", {225, 129}},
      {"pound sign", "\xC2\xA3", {156}},
      {"Greek small pi", "\xCF\x80", {227}},
      {"box drawing double horizontal", "\xE2\x95\x90", {205}},
      {"no-break space", "\xC2\xA0", {255}},
      {"euro sign: not in code page 437", "\xE2\x82\xAC", {}},
      {"a smiley is code 1 in the table, but never a control code", "\xE2\x98\xBA", {}},
      {"the eighth note is 13 in the table: never Enter", "\xE2\x99\xAA", {}},
      {"house symbol (127): dropped", "\xE2\x8C\x82", {}},
      {"emoji (four bytes): dropped", "\xF0\x9F\x98\x80", {}},
      {"DEL", "\x7F", {}},
      {"a control character", "\x01", {}},
      {"mixed", "x\xC3\xA9y", {'x', 130, 'y'}},
      {"broken sequence, then a letter", "\xC3q", {'q'}},
      {"cut-off sequence at the end", "a\xE2\x95", {'a'}},
      {"stray continuation byte", "\x80" "b", {'b'}},
      {"e acute spelt overlong in three bytes: dropped", "\xE0\x83\xA9" "c", {'c'}},
      {"empty", "", {}},
  };
  // clang-format on
  for (const TextRow& row : rows) EXPECT_EQ(MapTextInput(row.utf8), row.codes) << row.what;
}

}  // namespace
