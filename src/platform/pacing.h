// How the program's timer-less loops run on a fast machine. Used by the core's
// KeyPressed and ReadKey; the rest of the program never sees it.
#pragma once
#include <cstdint>

// A KeyPressed that found no key, in graphics mode: one animation iteration
// ended. Paces iterations to the budget by the monotonic clock, presents when a
// frame is due, and caps catch-up after a stall.
void EndIteration();
// A KeyPressed that found no key, in text mode: present if changed and wait for
// input a moment (longer once the polls go on without a key), so a polling
// program uses no measurable CPU.
void IdlePoll();
// A key was found waiting: the next wait for the user starts brief again.
void KeyArrived();
