// The keyboard buffer and the two calls the program reads it with. The polls
// and waits here are where pacing, presenting and termination happen.
#include "platform/keyboard.h"

#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/graphics.h"
#include "platform/pacing.h"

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
// The scan code still to come after ReadKey gave the 0 of an extended key.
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

bool KeyWaiting() { return pendingScanCode >= 0 || count > 0; }

bool PushKey(uint8_t code) { return Push(code, false); }
bool PushExtendedKey(uint8_t scanCode) { return Push(scanCode, true); }

void ResetKeyboard() {
  head = count = 0;
  behindHead = behindCount = 0;
  pendingScanCode = -1;
}

bool KeyPressed() {
  ActOnTermination();
  // A waiting key answers at once: the program's key flush polls repeatedly.
  if (KeyWaiting()) {
    KeyArrived();
    return true;
  }
  Backend* backend = CurrentBackend();
  if (!backend) return false;
  backend->WaitForInput(0);
  if (!KeyWaiting()) {
    if (InGraphicsMode()) EndIteration();
    else IdlePoll();
    ActOnTermination();
  }
  if (KeyWaiting()) KeyArrived();
  return KeyWaiting();
}

void DropTypedKeys() {
  ActOnTermination();
  Backend* backend = CurrentBackend();
  // Collect, without waiting, until the backend has nothing more to give: all
  // of that was typed before this call.
  do {
    head = count = 0;
    behindHead = behindCount = 0;
    pendingScanCode = -1;
    if (backend) backend->WaitForInput(0);
    ActOnTermination();
  } while (KeyWaiting());
}

uint8_t ReadKey() {
  if (pendingScanCode >= 0) {
    uint8_t scan = uint8_t(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  ActOnTermination();
  if (count == 0) {
    Backend* backend = CurrentBackend();
    // With nothing to show the screen or deliver keys, no key can ever come.
    if (!backend) EndProgram();
    PresentNow();
    while (count == 0) {
      backend->WaitForInput(250);
      ActOnTermination();
      PresentIfDue();
    }
  }
  KeyEntry entry = buffer[head];
  head = (head + 1) % KeyBufferSize;
  --count;
  MoveUpKeysBehind();
  if (!entry.extended) return entry.code;
  pendingScanCode = entry.code;
  return 0;
}
