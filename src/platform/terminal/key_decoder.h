// Terminal input as PC keys: the byte strings that xterm, tmux, the Linux
// console, rxvt and VTE terminals send, decoded into the codes the PC keyboard
// gives. A plain function of the bytes; the caller owns the timing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/mouse.h"

struct PcKey {
  bool extended = false;  // true: 0 followed by `code` as the scan code
  uint8_t code = 0;
  // A mouse report instead of a key: the terminal's cell (1-based), with no
  // pixel yet; the backend places it on the console.
  bool isMouse = false;
  MouseEvent mouse{};
  // Ctrl with Alt or with Shift: the PC gives the Alt or the Ctrl key's code,
  // and the terminal takes Ctrl+Alt+F5 and Ctrl+Shift+F5 for itself.
  bool ctrlAlt = false, ctrlShift = false;
  bool operator==(const PcKey&) const = default;
};

// Decodes the keys at the front of `bytes` and appends them to `keys`. Returns
// how many bytes were used. Bytes left over are the beginning of a key whose
// other bytes have not arrived yet (an escape sequence or a UTF-8 character);
// the caller keeps them and calls again when more arrive. When `inputTimedOut`
// is true, nothing more is coming for now: a lone ESC is the Esc key, and every
// byte is used.
size_t DecodeKeys(std::string_view bytes, bool inputTimedOut, std::vector<PcKey>& keys);
