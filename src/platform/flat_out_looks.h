// For loops polled flat out (a simulation at unlimited speed asks for input
// and for a present millions of times a second): how seldom to read the
// clock. Reading it costs about as much as plotting a dozen dots, so it is
// read only every so many polls, as many as pass in a good deal less than the
// interval the caller acts at; a slow loop still reads it at every poll.
#pragma once
#include <chrono>

struct FlatOutLooks {
  unsigned pollsPerReading = 1;
  unsigned polls = 0;
  std::chrono::steady_clock::time_point lastReading;
  std::chrono::steady_clock::time_point nextLook;
};

// Counts a poll; true when this one should read the clock.
inline bool ClockReadingDue(FlatOutLooks& looks) {
  if (++looks.polls < looks.pollsPerReading) return false;
  looks.polls = 0;
  return true;
}

// The clock read at a poll said `now`: true when the caller's interval since
// its last look has passed (it then looks, and the next look is an interval
// on). The polls per reading follow how long the polls took.
bool LookDue(FlatOutLooks& looks, std::chrono::steady_clock::time_point now,
             std::chrono::steady_clock::duration interval);

// Input came: the next poll reads the clock and looks again at once, since
// keys come in bursts (a paste, a held key).
inline void LookAgainSoon(FlatOutLooks& looks) {
  looks.polls = looks.pollsPerReading;
  looks.nextLook = {};
}
