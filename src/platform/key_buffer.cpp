// The keyboard buffer and the bounded queue of typed keys behind it.
#include "platform/key_buffer.h"

#include "platform/mouse.h"

namespace {

struct KeyEntry {
  uint64_t serial = 0;
  uint8_t code = 0;
  bool extended = false;  // code is a scan code, read back after a 0
  bool isMouse = false;   // a mouse event: reads as 0, ScanMouse
  MouseEvent mouse;
};

KeyEntry buffer[KeyBufferSize];
int head = 0, count = 0;
// Typed keys waiting for room in the buffer, oldest first.
KeyEntry behind[KeyQueueBehindBuffer];
int behindHead = 0, behindCount = 0;
// The extended key whose 0 TakeKeyCode gave, while its scan code is to come.
bool scanCodeDue = false;
KeyEntry halfRead;
uint64_t lastSerial = 0;
void (*divertTo)(uint8_t code, bool extended) = nullptr;
// What the screen reads of the mouse, and the event of the last ScanMouse taken.
uint8_t mouseInterest = 0;
MouseEvent lastMouse;

bool Push(const KeyEntry& entry) {
  if (count == KeyBufferSize) return false;
  KeyEntry& pushed = buffer[(head + count) % KeyBufferSize];
  pushed = entry;
  if (pushed.serial == 0) pushed.serial = ++lastSerial;
  ++count;
  return true;
}

// Moves waiting typed keys into the buffer while it has room, keeping their order.
void MoveUpKeysBehind() {
  while (behindCount > 0 && Push(behind[behindHead])) {
    behindHead = (behindHead + 1) % KeyQueueBehindBuffer;
    --behindCount;
  }
}

bool Deliver(const KeyEntry& entry) {
  if (divertTo) {
    divertTo(entry.code, entry.extended);
    return true;
  }
  MoveUpKeysBehind();
  if (behindCount == 0 && Push(entry)) return true;
  if (behindCount == KeyQueueBehindBuffer) return false;
  KeyEntry& queued = behind[(behindHead + behindCount) % KeyQueueBehindBuffer];
  queued = entry;
  if (queued.serial == 0) queued.serial = ++lastSerial;
  ++behindCount;
  return true;
}

// The entry typed last and not yet read, or none.
KeyEntry* NewestEntry() {
  if (behindCount > 0) return &behind[(behindHead + behindCount - 1) % KeyQueueBehindBuffer];
  if (count > 0) return &buffer[(head + count - 1) % KeyBufferSize];
  return nullptr;
}

uint8_t InterestOf(MouseAction action) {
  switch (action) {
    case MouseAction::Move: return MouseMotion;
    case MouseAction::Press: return MouseClicks;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown: return MouseWheel;
  }
  return 0;
}

bool Unwanted(const KeyEntry& entry) {
  return entry.isMouse && (InterestOf(entry.mouse.action) & mouseInterest) == 0;
}

// Drops the mouse events no longer wanted from the buffer and the queue
// behind it, keeping the order of the rest.
void DropUnwantedMouse() {
  KeyEntry kept[KeyBufferSize + KeyQueueBehindBuffer];
  int keptCount = 0;
  for (int i = 0; i < count; ++i) {
    const KeyEntry& e = buffer[(head + i) % KeyBufferSize];
    if (!Unwanted(e)) kept[keptCount++] = e;
  }
  for (int i = 0; i < behindCount; ++i) {
    const KeyEntry& e = behind[(behindHead + i) % KeyQueueBehindBuffer];
    if (!Unwanted(e)) kept[keptCount++] = e;
  }
  head = count = behindHead = behindCount = 0;
  for (int i = 0; i < keptCount; ++i) Deliver(kept[i]);
}

KeyEntry KeyOf(uint8_t code, bool extended) {
  KeyEntry entry{};
  entry.code = code;
  entry.extended = extended;
  return entry;
}

}  // namespace

bool DeliverKey(uint8_t code) { return Deliver(KeyOf(code, false)); }
bool DeliverExtendedKey(uint8_t scanCode) { return Deliver(KeyOf(scanCode, true)); }

bool PushKey(uint8_t code) { return Push(KeyOf(code, false)); }
bool PushExtendedKey(uint8_t scanCode) { return Push(KeyOf(scanCode, true)); }

uint8_t WantMouse(uint8_t interest) {
  const uint8_t before = mouseInterest;
  mouseInterest = interest;
  if ((before & ~interest) != 0) DropUnwantedMouse();
  return before;
}

uint8_t MouseWanted() { return mouseInterest; }

bool PushMouseEvent(const MouseEvent& event) {
  const KeyEntry entry{0, ScanMouse, true, true, event};
  return !Unwanted(entry) && Push(entry);
}

void DivertDeliveries(void (*to)(uint8_t code, bool extended)) { divertTo = to; }

bool NextTypedInput(TypedInput& input) {
  const KeyEntry* entry = scanCodeDue ? &halfRead : count > 0 ? &buffer[head] : nullptr;
  if (!entry) return false;
  input = TypedInput{entry->serial, entry->code, entry->extended, entry->isMouse, entry->mouse};
  return true;
}

bool DeliverMouse(const MouseEvent& event) {
  KeyEntry entry{0, ScanMouse, true, true, event};
  if (Unwanted(entry)) return false;
  if (divertTo) return Deliver(entry);
  if (event.action == MouseAction::Move) {
    KeyEntry* newest = NewestEntry();
    if (newest && newest->isMouse && newest->mouse.action == MouseAction::Move) {
      newest->mouse = event;
      return true;
    }
  }
  return Deliver(entry);
}

bool MouseEventToCome() { return scanCodeDue && halfRead.isMouse; }
MouseEvent TakeMouseEvent() { return lastMouse; }

bool KeyBuffered() { return scanCodeDue || count > 0; }
bool ScanCodeToCome() { return scanCodeDue; }

uint8_t TakeKeyCode() {
  if (scanCodeDue) {
    scanCodeDue = false;
    return halfRead.code;
  }
  const KeyEntry entry = buffer[head];
  head = (head + 1) % KeyBufferSize;
  --count;
  MoveUpKeysBehind();
  if (!entry.extended) return entry.code;
  halfRead = entry;
  scanCodeDue = true;
  if (entry.isMouse) lastMouse = entry.mouse;
  return 0;
}

void ResetKeyboard() {
  head = count = 0;
  behindHead = behindCount = 0;
  scanCodeDue = false;
}
