// The two calls the program reads the keyboard with: the buffer below, the
// waiting, pacing and presenting of pacing.cpp around it.
#include "platform/keyboard.h"

#include "backend_registry.h"
#include "platform/pacing.h"

bool KeyPressed() {
  ActOnTermination();
  // A waiting key answers at once: the program's key flush polls repeatedly.
  if (KeyBuffered()) {
    KeyArrived();
    return true;
  }
  return PollForKey();
}

uint8_t ReadKey() {
  // The scan code of an extended key is part of the key already read: it comes
  // without a wait or a look at the backend.
  if (!ScanCodeToCome()) {
    ActOnTermination();
    if (!KeyBuffered()) WaitForKey();
  }
  return TakeKeyCode();
}
