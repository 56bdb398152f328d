#include "platform/web/web_keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

WebKey Plain(uint8_t code) { return {WebKeyKind::Key, code}; }
WebKey Extended(uint8_t scanCode) { return {WebKeyKind::ExtendedKey, scanCode}; }

struct NamedKey {
  std::string_view name;
  WebKey key;
};

// Keys the browser names rather than types.
// clang-format off
const NamedKey NamedKeys[] = {
    {"Enter", Plain(KeyEnter)},          {"Backspace", Plain(KeyBackspace)},
    {"Tab", Plain(KeyTab)},              {"Escape", Plain(KeyEsc)},
    {"Esc", Plain(KeyEsc)},              {"ArrowUp", Extended(ScanUp)},
    {"ArrowDown", Extended(ScanDown)},   {"ArrowLeft", Extended(ScanLeft)},
    {"ArrowRight", Extended(ScanRight)}, {"Up", Extended(ScanUp)},
    {"Down", Extended(ScanDown)},        {"Left", Extended(ScanLeft)},
    {"Right", Extended(ScanRight)},      {"Home", Extended(ScanHome)},
    {"End", Extended(ScanEnd)},          {"PageUp", Extended(ScanPgUp)},
    {"PageDown", Extended(ScanPgDn)},    {"Insert", Extended(ScanIns)},
    {"Delete", Extended(ScanDel)},       {"Del", Extended(ScanDel)},
    {"F1", Extended(ScanF1)},            {"F2", Extended(ScanF2)},
    {"F3", Extended(ScanF3)},            {"F4", Extended(ScanF4)},
    {"F5", Extended(ScanF5)},            {"F6", Extended(ScanF6)},
    {"F7", Extended(ScanF7)},            {"F8", Extended(ScanF8)},
    {"F9", Extended(ScanF9)},            {"F10", Extended(ScanF10)},
    {"F11", Extended(ScanF11)},          {"F12", Extended(ScanF12)},
};
// clang-format on

// The one character `key` holds, or -1 when it holds a name or several
// characters (a dead key's composition, an invalid sequence).
long SingleCodePoint(std::string_view key) {
  if (key.empty()) return -1;
  const auto lead = uint8_t(key[0]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 0;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    value = lead & 0x07;
  } else return -1;
  if (key.size() != size_t(length) + 1) return -1;
  for (int i = 1; i <= length; ++i) {
    const auto next = uint8_t(key[size_t(i)]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  return long(value);
}

}  // namespace

WebKey MapBrowserKey(std::string_view key, uint8_t modifiers) {
  const bool ctrl = (modifiers & WebCtrl) != 0;
  const bool alt = (modifiers & WebAlt) != 0;
  // The system's own shortcuts (Cmd+C, Super+...) are the desktop's, not the program's.
  if (modifiers & WebMeta) return {};
  // AltGr reaches the page as its own modifier on Linux and as Ctrl+Alt on
  // Windows: either way the key types a character of the layout.
  const bool altGraph = (modifiers & WebAltGraph) != 0 || (ctrl && alt);

  if (ctrl && !alt && key == "F11") return {WebKeyKind::Slower};
  if (ctrl && !alt && key == "F12") return {WebKeyKind::Faster};
  for (const NamedKey& named : NamedKeys)
    if (named.name == key) return named.key;

  const long ch = SingleCodePoint(key);
  if (ch < 0) return {};
  // Ctrl with a letter types its control code, as on the PC (Ctrl+A is 1).
  if (ctrl && !altGraph) {
    if (ch >= 'a' && ch <= 'z') return Plain(uint8_t(ch - 'a' + 1));
    if (ch >= 'A' && ch <= 'Z') return Plain(uint8_t(ch - 'A' + 1));
    return {};
  }
  if (ch >= 0x20 && ch < 0x7F) return Plain(uint8_t(ch));
  // Code page 437 also draws symbols for the control codes 1-31 and 127; a
  // typed symbol must not arrive as Enter or Backspace, so only the upper
  // half of the table counts.
  const int code = UnicodeToCp437(char32_t(ch));
  if (code >= 128) return Plain(uint8_t(code));
  return {};
}

bool MapBrowserPointer(int kind, int domButton, MouseAction& action, MouseButton& button) {
  button = MouseButton::None;
  switch (kind) {
    case 0: action = MouseAction::Move; return true;
    case 2: action = MouseAction::WheelUp; return true;
    case 3: action = MouseAction::WheelDown; return true;
    case 1:
      action = MouseAction::Press;
      if (domButton == 0) button = MouseButton::Left;
      else if (domButton == 1) button = MouseButton::Middle;
      else if (domButton == 2) button = MouseButton::Right;
      return button != MouseButton::None;
    default: return false;
  }
}
