#include "platform/flat_out_looks.h"

namespace {

// Readings this far apart at least, at most eight times this: the interval
// the caller acts at is then missed by a small part of it only.
constexpr unsigned MostPollsPerReading = 64;

}  // namespace

bool LookDue(FlatOutLooks& looks, std::chrono::steady_clock::time_point now,
             std::chrono::steady_clock::duration interval) {
  const auto sinceReading = now - looks.lastReading;
  looks.lastReading = now;
  if (sinceReading < interval / 16 && looks.pollsPerReading < MostPollsPerReading) {
    looks.pollsPerReading *= 2;
  } else if (sinceReading > interval / 8 && looks.pollsPerReading > 1) {
    looks.pollsPerReading /= 2;
  }
  if (now < looks.nextLook) return false;
  looks.nextLook = now + interval;
  return true;
}
