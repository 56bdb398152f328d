#include "platform/window/window_keys.h"

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

WindowKey Plain(uint8_t code) { return {WindowKeyKind::Key, code}; }
WindowKey Extended(uint8_t scanCode) { return {WindowKeyKind::ExtendedKey, scanCode}; }

// The cursor block and the function keys, and the keypad's second meaning,
// which it has while Num Lock is off (with Num Lock on it types digits).
WindowKey MapNavigationKey(SDL_Keycode key, bool numLock) {
  switch (key) {
    case SDLK_UP: return Extended(ScanUp);
    case SDLK_DOWN: return Extended(ScanDown);
    case SDLK_LEFT: return Extended(ScanLeft);
    case SDLK_RIGHT: return Extended(ScanRight);
    case SDLK_HOME: return Extended(ScanHome);
    case SDLK_END: return Extended(ScanEnd);
    case SDLK_PAGEUP: return Extended(ScanPgUp);
    case SDLK_PAGEDOWN: return Extended(ScanPgDn);
    case SDLK_INSERT: return Extended(ScanIns);
    case SDLK_DELETE: return Extended(ScanDel);
    case SDLK_F11: return Extended(ScanF11);
    case SDLK_F12: return Extended(ScanF12);
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return Extended(uint8_t(ScanF1 + (key - SDLK_F1)));
  if (numLock) return {};
  switch (key) {
    case SDLK_KP_8: return Extended(ScanUp);
    case SDLK_KP_2: return Extended(ScanDown);
    case SDLK_KP_4: return Extended(ScanLeft);
    case SDLK_KP_6: return Extended(ScanRight);
    case SDLK_KP_7: return Extended(ScanHome);
    case SDLK_KP_1: return Extended(ScanEnd);
    case SDLK_KP_9: return Extended(ScanPgUp);
    case SDLK_KP_3: return Extended(ScanPgDn);
    case SDLK_KP_0: return Extended(ScanIns);
    case SDLK_KP_PERIOD: return Extended(ScanDel);
    default: return {};
  }
}

}  // namespace

WindowKey MapKeyDown(SDL_Keycode key, uint16_t modifiers, bool repeat) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;

  // The window's own keys. A held key would repeat them many times a second,
  // which for a screenshot or a fullscreen switch is never what was meant.
  if (alt && enter) return repeat ? WindowKey{} : WindowKey{WindowKeyKind::ToggleFullscreen};
  // Ctrl+Shift+F5 too: a desktop keeps Ctrl+Alt+F5 for itself (to switch to
  // a console), and no window ever sees it there.
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if (ctrl && (alt || shift) && key == SDLK_F5)
    return repeat ? WindowKey{} : WindowKey{WindowKeyKind::Animation};
  if (ctrl && key == SDLK_F5) return repeat ? WindowKey{} : WindowKey{WindowKeyKind::Screenshot};
  if (ctrl && key == SDLK_F11) return {WindowKeyKind::Slower};
  if (ctrl && key == SDLK_F12) return {WindowKeyKind::Faster};

  if (enter) return Plain(KeyEnter);
  if (key == SDLK_BACKSPACE) return Plain(KeyBackspace);
  if (key == SDLK_TAB) return Plain(KeyTab);
  if (key == SDLK_ESCAPE) return Plain(KeyEsc);
  // Ctrl with a letter types its control code, as on the PC (Ctrl+A is 1). With
  // Alt as well it is most likely AltGr, which types text instead.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return Plain(uint8_t(key - SDLK_a + 1));
  return MapNavigationKey(key, (modifiers & KMOD_NUM) != 0);
}

std::vector<uint8_t> MapTextInput(std::string_view utf8) {
  std::vector<uint8_t> codes;
  size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Char typed = DecodeUtf8Char(utf8.substr(at));
    if (typed.status == Utf8Char::CutShort) break;
    at += typed.length;
    if (typed.status != Utf8Char::Valid) continue;
    if (const int code = TypedCode(typed.ch); code >= 0) codes.push_back(uint8_t(code));
  }
  return codes;
}
