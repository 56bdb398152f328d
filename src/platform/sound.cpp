// The PC speaker, passed on to the backend; the waits are the backend's too, so
// the headless backend can record them without delaying.
#include "platform/sound.h"

#include <chrono>
#include <thread>

#include "platform/backend.h"

void StartTone(unsigned frequencyHz) {
  if (Backend* backend = CurrentBackend()) backend->StartTone(frequencyHz);
}

void StopTone() {
  if (Backend* backend = CurrentBackend()) backend->StopTone();
}

void WaitMilliseconds(unsigned ms) {
  if (Backend* backend = CurrentBackend()) backend->HoldSound(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
