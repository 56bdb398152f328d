// The two calls the program reads the keyboard with: the buffer below, the
// waiting, pacing and presenting of pacing.cpp around it.
#include "platform/keyboard.h"

#include "backend_registry.h"
#include "platform/backend.h"
#include "platform/journal.h"
#include "platform/pacing.h"

bool KeyPressed() {
  JournalPoll(false);
  ActOnTermination();
  // A waiting key answers at once: the program's key flush polls repeatedly.
  if (KeyBuffered()) {
    KeyArrived();
    JournalInputSeen();
    return true;
  }
  if (!PollForKey()) return false;
  JournalInputSeen();
  return true;
}

void DropTypedKeys() {
  ActOnTermination();
  Backend* backend = CurrentBackend();
  // Collect, without waiting, until the backend has nothing more to give: all
  // of that was typed before this call.
  do {
    ResetKeyboard();
    if (backend) backend->WaitForInput(0);
    ActOnTermination();
  } while (KeyBuffered());
}

uint8_t ReadKey() {
  JournalPoll(true);
  // The scan code of an extended key is part of the key already read: it comes
  // without a wait or a look at the backend.
  if (!ScanCodeToCome()) {
    ActOnTermination();
    if (!KeyBuffered()) WaitForKey();
  }
  JournalInputSeen();
  return TakeKeyCode();
}
