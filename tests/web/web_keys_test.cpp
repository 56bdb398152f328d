#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {

using K = WebKeyKind;

struct KeyRow {
  const char* what;
  const char* key;  // KeyboardEvent.key, UTF-8
  uint8_t modifiers;
  WebKeyKind kind;
  uint8_t code;
};

const KeyRow KeyRows[] = {
    {"Enter", "Enter", 0, K::Key, KeyEnter},
    {"Backspace", "Backspace", 0, K::Key, KeyBackspace},
    {"Tab", "Tab", 0, K::Key, KeyTab},
    {"Shift+Tab is Tab", "Tab", WebShift, K::Key, KeyTab},
    {"Escape", "Escape", 0, K::Key, KeyEsc},
    {"Esc, as older browsers name it", "Esc", 0, K::Key, KeyEsc},
    {"Up", "ArrowUp", 0, K::ExtendedKey, ScanUp},
    {"Down", "ArrowDown", 0, K::ExtendedKey, ScanDown},
    {"Left", "ArrowLeft", 0, K::ExtendedKey, ScanLeft},
    {"Right with Shift", "ArrowRight", WebShift, K::ExtendedKey, ScanRight},
    {"Down, older name", "Down", 0, K::ExtendedKey, ScanDown},
    {"Home (also keypad 7, Num Lock off)", "Home", 0, K::ExtendedKey, ScanHome},
    {"End", "End", 0, K::ExtendedKey, ScanEnd},
    {"PgUp", "PageUp", 0, K::ExtendedKey, ScanPgUp},
    {"PgDn", "PageDown", 0, K::ExtendedKey, ScanPgDn},
    {"Ins", "Insert", 0, K::ExtendedKey, ScanIns},
    {"Del", "Delete", 0, K::ExtendedKey, ScanDel},
    {"F1", "F1", 0, K::ExtendedKey, ScanF1},
    {"F5", "F5", 0, K::ExtendedKey, ScanF5},
    {"F10", "F10", 0, K::ExtendedKey, ScanF10},
    {"F11", "F11", 0, K::ExtendedKey, ScanF11},
    {"F12", "F12", 0, K::ExtendedKey, ScanF12},
    {"Ctrl+F11", "F11", WebCtrl, K::Slower, 0},
    {"Ctrl+F12", "F12", WebCtrl, K::Faster, 0},
    {"a letter", "a", 0, K::Key, 'a'},
    {"a capital", "A", WebShift, K::Key, 'A'},
    {"a digit (also keypad 8, Num Lock on)", "8", 0, K::Key, '8'},
    {"star", "*", WebShift, K::Key, '*'},
    {"space", " ", 0, K::Key, ' '},
    {"tilde", "~", WebShift, K::Key, '~'},
    {"Ctrl+A", "a", WebCtrl, K::Key, 1},
    {"Ctrl+Shift+Z", "Z", WebCtrl | WebShift, K::Key, 26},
    {"Ctrl with a digit types nothing", "5", WebCtrl, K::None, 0},
    {"Alt with a letter types it", "q", WebAlt, K::Key, 'q'},
    {"AltGr as Ctrl+Alt types the layout's character", "@", WebCtrl | WebAlt, K::Key, '@'},
    {"AltGr on its own modifier", "\xE2\x82\xAC", WebAltGraph, K::None, 0},  // the euro sign: none in 437
    {"Ctrl+AltGr+letter types the letter", "q", WebCtrl | WebAltGraph, K::Key, 'q'},
    {"e acute as code page 437 has it", "\xC3\xA9", 0, K::Key, 130},
    {"u umlaut", "\xC3\xBC", WebShift, K::Key, 129},
    {"pound sign", "\xC2\xA3", WebShift, K::Key, 156},
    {"a CJK character is not in 437", "\xE4\xB8\xAD", 0, K::None, 0},
    {"smiley: 437 draws it for code 1, which must not type Ctrl+A", "\xE2\x98\xBA", 0, K::None, 0},
    {"a lone Shift", "Shift", WebShift, K::None, 0},
    {"a lone Control", "Control", WebCtrl, K::None, 0},
    {"CapsLock", "CapsLock", 0, K::None, 0},
    {"keypad 5, Num Lock off", "Clear", 0, K::None, 0},
    {"a dead key waits for the next", "Dead", 0, K::None, 0},
    {"an unidentified key", "Unidentified", 0, K::None, 0},
    {"the desktop's Meta+A", "a", WebMeta, K::None, 0},
    {"the desktop's Meta+Enter", "Enter", WebMeta, K::None, 0},
    {"an empty key", "", 0, K::None, 0},
    {"two characters (a composed key)", "ab", 0, K::None, 0},
    {"a broken UTF-8 sequence", "\xC3", 0, K::None, 0},
    {"a stray continuation byte", "\x80", 0, K::None, 0},
};

TEST(WebKeys, BrowserKeysBecomePcKeysOrSpeedChanges) {
  for (const KeyRow& row : KeyRows) {
    const WebKey got = MapBrowserKey(row.key, row.modifiers);
    EXPECT_EQ(int(got.kind), int(row.kind)) << row.what;
    EXPECT_EQ(int(got.code), int(row.code)) << row.what;
  }
}

TEST(WebPointer, KindsAndButtons) {
  struct Row {
    int kind, domButton;
    bool used;
    MouseAction action;
    MouseButton button;
  };
  const Row rows[] = {
      {0, 0, true, MouseAction::Move, MouseButton::None},
      {1, 0, true, MouseAction::Press, MouseButton::Left},
      {1, 1, true, MouseAction::Press, MouseButton::Middle},
      {1, 2, true, MouseAction::Press, MouseButton::Right},
      {1, 3, false, MouseAction::Press, MouseButton::None},  // "back": the browser's
      {2, 0, true, MouseAction::WheelUp, MouseButton::None},
      {3, 0, true, MouseAction::WheelDown, MouseButton::None},
      {7, 0, false, MouseAction::Move, MouseButton::None},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind * 10 + r.domButton);
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    ASSERT_EQ(MapBrowserPointer(r.kind, r.domButton, action, button), r.used);
    if (!r.used) continue;
    EXPECT_EQ(action, r.action);
    EXPECT_EQ(button, r.button);
  }
}

}  // namespace
