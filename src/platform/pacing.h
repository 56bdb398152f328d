// Waiting, pacing and presenting: how the program's timer-less loops run on a
// fast machine. The keyboard's KeyPressed and ReadKey call it; it reads the key
// buffer and the backend registry, which know nothing of it.
#pragma once
#include <chrono>

// A KeyPressed that found no key waiting: collect what the backend has, and
// when still nothing came, end one animation iteration (graphics mode: paced to
// the budget by the clock, presenting when a frame is due, catch-up capped
// after a stall) or idle a moment (text mode: present if changed and wait for
// input briefly, longer once the polls go on without a key, so a polling
// program uses no measurable CPU). True when a key is waiting now.
bool PollForKey();
// A ReadKey that found the buffer empty: present, then wait until a key is
// there. With no backend to deliver one, the program ends.
void WaitForKey();
// A key was found waiting: the next wait for the user starts brief again.
void KeyArrived();

// Whether the animation's next step may run: false only while the slot that a
// key's arrival cut short has not come, so that an animation that shows the
// key's effect at once, without a step, keeps to its chosen speed. Always true
// at unlimited speed and on a backend that does not run in real time.
bool IterationDue();
// The answer depends on the clock, which a journal cannot replay: its hook
// sees every answer (paced) and gives the one the program gets (journal.cpp).
void SetIterationDueHook(bool (*hook)(bool paced));

// Present the screen if it changed since the last present.
void PresentNow();
// Present if it changed and a frame is due by the backend's present rate.
void PresentIfDue();

// The clock pacing reads. Tests put a clock of their own in its place, so the
// schedule can be checked without sleeping; nullptr puts the host's monotonic
// clock back.
using PacingClock = std::chrono::steady_clock;
void SetPacingClock(PacingClock::time_point (*now)());
// The time by that clock, for whoever measures how long the program is busy.
PacingClock::time_point PacingNow();
