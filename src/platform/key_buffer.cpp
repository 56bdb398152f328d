// The keyboard buffer and the bounded queue of typed keys behind it.
#include "platform/key_buffer.h"

namespace {

struct KeyEntry {
  uint8_t code;
  bool extended;  // code is a scan code, read back after a 0
};

KeyEntry buffer[KeyBufferSize];
int head = 0, count = 0;
// Typed keys waiting for room in the buffer, oldest first.
KeyEntry behind[KeyQueueBehindBuffer];
int behindHead = 0, behindCount = 0;
// The scan code still to come after TakeKeyCode gave the 0 of an extended key.
int pendingScanCode = -1;

bool Push(uint8_t code, bool extended) {
  if (count == KeyBufferSize) return false;
  buffer[(head + count) % KeyBufferSize] = {code, extended};
  ++count;
  return true;
}

// Moves waiting typed keys into the buffer while it has room, keeping their order.
void MoveUpKeysBehind() {
  while (behindCount > 0 && Push(behind[behindHead].code, behind[behindHead].extended)) {
    behindHead = (behindHead + 1) % KeyQueueBehindBuffer;
    --behindCount;
  }
}

bool Deliver(uint8_t code, bool extended) {
  MoveUpKeysBehind();
  if (behindCount == 0 && Push(code, extended)) return true;
  if (behindCount == KeyQueueBehindBuffer) return false;
  behind[(behindHead + behindCount) % KeyQueueBehindBuffer] = {code, extended};
  ++behindCount;
  return true;
}

}  // namespace

bool DeliverKey(uint8_t code) { return Deliver(code, false); }
bool DeliverExtendedKey(uint8_t scanCode) { return Deliver(scanCode, true); }

bool PushKey(uint8_t code) { return Push(code, false); }
bool PushExtendedKey(uint8_t scanCode) { return Push(scanCode, true); }

bool KeyBuffered() { return pendingScanCode >= 0 || count > 0; }
bool ScanCodeToCome() { return pendingScanCode >= 0; }

uint8_t TakeKeyCode() {
  if (pendingScanCode >= 0) {
    const uint8_t scan = uint8_t(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  const KeyEntry entry = buffer[head];
  head = (head + 1) % KeyBufferSize;
  --count;
  MoveUpKeysBehind();
  if (!entry.extended) return entry.code;
  pendingScanCode = entry.code;
  return 0;
}

void ResetKeyboard() {
  head = count = 0;
  behindHead = behindCount = 0;
  pendingScanCode = -1;
}
