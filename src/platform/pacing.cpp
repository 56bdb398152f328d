// Pacing the program's timer-less loops by the host's monotonic clock, and
// presenting the screen no more often than the backend wants it.
#include "platform/pacing.h"

#include <algorithm>
#include <cstring>

#include "backend_registry.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/flat_out_looks.h"
#include "platform/graphics.h"
#include "platform/key_buffer.h"
#include "platform/live_animation.h"
#include "platform/status.h"

namespace {

using Clock = PacingClock;

Clock::time_point (*readClock)() = nullptr;
Clock::time_point Now() { return readClock ? readClock() : Clock::now(); }

// Further behind the schedule than this (a stall, a debugger, a suspended
// terminal), the schedule starts afresh instead of racing to catch up.
constexpr auto MaxCatchUp = std::chrono::milliseconds(250);

bool scheduleStarted = false;
Clock::time_point nextIteration;
// A key ended the wait for nextIteration before it came: the loop shows the
// key's effect at once, but its next step still waits for that slot, so that
// keys never speed the animation up.
bool slotCut = false;
Clock::time_point nextPresent;
bool presentedOnce = false;
uint64_t presentedConsole = 0, presentedGraphics = 0;
// The page as last presented: a caller may keep the pointer TextPage gave and
// write through it later, which no generation sees.
uint8_t presentedPage[TextPageBytes];

// A program that polls for a key in text mode is waiting for the user (the
// field editor does). Its first polls wait only a moment, so that a loop with
// work between its polls would hardly be slowed; once it has polled this often
// in a row without a key, each poll waits longer, which keeps the waiting
// program's CPU use unmeasurable. A key ends either wait at once: the
// backend's wait returns as soon as input comes.
constexpr int BriefIdlePolls = 64;
constexpr int BriefIdleWaitMs = 1, LongIdleWaitMs = 20;
int idlePollsInARow = 0;

// Flat out, whether a present is due is asked of the clock only every so
// many polls (flat_out_looks.h), so that a present comes at most a tenth of a
// millisecond late.
constexpr auto FlatOutPresentInterval = std::chrono::milliseconds(1);
FlatOutLooks presentLooks;

// The backend and budget the schedule was made for (the registry's settings
// generation): a new backend or a new budget starts everything afresh.
uint64_t scheduledSettings = ~uint64_t(0);

void ResetPacing() {
  scheduleStarted = false;
  slotCut = false;
  idlePollsInARow = 0;
  presentedOnce = false;
  nextPresent = Clock::time_point();
  presentLooks = FlatOutLooks{};
}

bool SettingsChanged() { return scheduledSettings != BackendSettingsGeneration(); }

void FollowSettings() {
  if (!SettingsChanged()) return;
  ResetPacing();
  scheduledSettings = BackendSettingsGeneration();
}

bool ScreenChanged(const Backend* backend) {
  if (!presentedOnce || presentedConsole != ConsoleGeneration() ||
      presentedGraphics != GraphicsGeneration()) {
    return true;
  }
  // Comparing the page costs little at a paced backend's poll rate; the
  // headless backend shows nothing and polls millions of times.
  return backend->RunsInRealTime() && !InGraphicsMode() &&
         std::memcmp(presentedPage, ShownTextPage(), TextPageBytes) != 0;
}

void Present(Backend* backend, Clock::time_point now) {
  backend->Present();
  LiveAnimationPresented();
  presentedOnce = true;
  presentedConsole = ConsoleGeneration();
  presentedGraphics = GraphicsGeneration();
  // The page is compared only while it is what is shown (ScreenChanged);
  // back in text mode the generations have moved on, so it is copied again.
  if (!InGraphicsMode()) std::memcpy(presentedPage, ShownTextPage(), TextPageBytes);
  const int rate = backend->MaxPresentsPerSecond();
  const auto framePeriod = rate > 0
                               ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate
                               : Clock::duration::zero();
  // Keep to the frame rate over time, but never bank frames during a pause,
  // and never run up a debt either: presents made at once (a ReadKey on an
  // empty buffer presents without waiting for the frame) must not hold back
  // the paced ones that follow.
  nextPresent += framePeriod;
  if (nextPresent < now || nextPresent > now + framePeriod) nextPresent = now + framePeriod;
}

// The backend's wait, cut short where a notice's time runs out, and the
// notice's clock kept: a notice shown during the wait starts counting after it.
void Wait(Backend* backend, int timeoutMs) {
  if (CurrentNotice().empty()) backend->WaitForInput(timeoutMs);
  else backend->WaitForInput(StatusWaitMs(Now(), timeoutMs));
  if (!CurrentNotice().empty()) TickStatus(Now());
}

void IdlePoll() {
  Backend* backend = CurrentBackend();
  if (!backend) return;
  PresentIfDue();
  if (!backend->RunsInRealTime()) return;
  if (idlePollsInARow < BriefIdlePolls) {
    ++idlePollsInARow;
    Wait(backend, BriefIdleWaitMs);
  } else {
    Wait(backend, LongIdleWaitMs);
  }
}

void PresentIfDueAt(Backend* backend, Clock::time_point now) {
  FollowSettings();
  if (ScreenChanged(backend) && now >= nextPresent) Present(backend, now);
}

// Whether a changed screen waits for its frame: a wait must not outlast it.
bool PresentWaiting(const Backend* backend) {
  return backend->MaxPresentsPerSecond() > 0 && ScreenChanged(backend);
}

void EndIteration() {
  Backend* backend = CurrentBackend();
  if (!backend) return;
  const int budget = IterationsPerSecond();
  if (!backend->RunsInRealTime() || budget == 0) {
    // A backend that takes every present reads no clock for it.
    if (backend->MaxPresentsPerSecond() <= 0) {
      PresentIfDue();
      return;
    }
    if (!ClockReadingDue(presentLooks)) return;
    const auto now = Now();
    LookDue(presentLooks, now, FlatOutPresentInterval);  // for the polls per reading only
    PresentIfDueAt(backend, now);
    return;
  }
  PresentIfDue();
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / budget;
  auto now = Now();
  if (!scheduleStarted || now - nextIteration > MaxCatchUp) {
    nextIteration = now;
    scheduleStarted = true;
    slotCut = false;
  }
  // A wait that a key cut short leaves its slot ahead of the clock. The
  // iteration that showed the key took no step (IterationDue), so this one
  // waits for the same slot; otherwise the next slot follows, but never more
  // than one period from now, or a stream of keys would pile up a wait that
  // freezes the picture after it.
  if (!slotCut) nextIteration = std::min(nextIteration + period, now + period);
  slotCut = false;
  // Wait for the iteration's slot while listening for keys, so a key is
  // answered at once even at one iteration a second; and no longer than the
  // frame of a picture still to be presented, so that what a key changed is
  // seen within a frame, not at the next slot.
  while ((now = Now()) < nextIteration) {
    auto until = nextIteration;
    if (PresentWaiting(backend) && nextPresent > now) until = std::min(until, nextPresent);
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    Wait(backend, int(left > 0 ? left : 1));
    ActOnTermination();
    // A key, or a new budget from Ctrl+F11 / Ctrl+F12, ends the wait.
    if (SettingsChanged()) break;
    if (KeyBuffered()) {
      slotCut = true;
      break;
    }
    PresentIfDue();
  }
}

}  // namespace

void PresentNow() {
  FollowSettings();
  Backend* backend = CurrentBackend();
  if (backend && ScreenChanged(backend)) Present(backend, Now());
}

void PresentIfDue() {
  FollowSettings();
  Backend* backend = CurrentBackend();
  if (!backend || !ScreenChanged(backend)) return;
  // A backend without a present rate takes every present and reads no clock
  // for it: a flat-out simulation presents at every iteration.
  if (backend->MaxPresentsPerSecond() <= 0) {
    Present(backend, Clock::time_point());
    return;
  }
  const auto now = Now();
  if (now >= nextPresent) Present(backend, now);
}

void KeyArrived() {
  FollowSettings();
  idlePollsInARow = 0;
}

bool PollForKey() {
  Backend* backend = CurrentBackend();
  if (!backend) return false;
  Wait(backend, 0);
  if (!KeyBuffered()) {
    FollowSettings();
    if (InGraphicsMode()) EndIteration();
    else IdlePoll();
    ActOnTermination();
  }
  if (KeyBuffered()) KeyArrived();
  return KeyBuffered();
}

void WaitForKey() {
  Backend* backend = CurrentBackend();
  // With nothing to show the screen or deliver keys, no key can ever come.
  if (!backend) EndProgram();
  PresentNow();
  while (!KeyBuffered()) {
    Wait(backend, 250);
    ActOnTermination();
    PresentIfDue();
  }
}

namespace {

bool PacedIterationDue() {
  FollowSettings();
  if (!slotCut) return true;
  // The key's wait is over: the step that follows takes the slot.
  if (Now() < nextIteration) return false;
  slotCut = false;
  return true;
}

bool (*iterationDueHook)(bool paced) = nullptr;

}  // namespace

bool IterationDue() {
  const bool paced = PacedIterationDue();
  return iterationDueHook ? iterationDueHook(paced) : paced;
}

void SetIterationDueHook(bool (*hook)(bool paced)) { iterationDueHook = hook; }

void SetPacingClock(Clock::time_point (*now)()) { readClock = now; }

Clock::time_point PacingNow() { return Now(); }
