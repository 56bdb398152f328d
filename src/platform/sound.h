// The PC speaker: a tone is started, the program waits, the tone is stopped.
#pragma once

void StartTone(unsigned frequencyHz);
void StopTone();
// Waits the given time (not in the headless backend, which never delays).
void WaitMilliseconds(unsigned ms);
