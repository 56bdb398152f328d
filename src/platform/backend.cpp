// The backend in use, the iteration budget, and the program's end on request.
// It knows nothing of keys or pacing: those modules sit above it and read its
// settings generation to notice a change.
#include "platform/backend.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backend_registry.h"
#include "platform_reset.h"

namespace {

Backend* currentBackend = nullptr;

// Budgets of iterations per second that Ctrl+F11 / Ctrl+F12 step through;
// 0 (unlimited) is the top.
constexpr int SpeedLadder[] = {1, 2, 4, 8, 15, 30, 60, 120, 240, 480, 960, 1920, 3840, 0};
constexpr int LadderSteps = int(sizeof SpeedLadder / sizeof SpeedLadder[0]);
constexpr int DefaultSpeedStep = 6;  // 60 a second: every plotted step is seen
int speedStep = DefaultSpeedStep;
bool runPaused = false;

uint64_t settingsGeneration = 0;

bool terminationRequested = false;
void (*terminationHandler)() = nullptr;

void (*closingHook)() = nullptr;

}  // namespace

void Backend::HoldSound(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SetBackend(Backend* backend) {
  currentBackend = backend;
  ++settingsGeneration;
}

Backend* CurrentBackend() { return currentBackend; }

// Past either end of the ladder the clamp leaves the step as it is.
void ChangeSpeed(bool slower) { SetSpeedStep(slower ? speedStep - 1 : speedStep + 1); }

int IterationsPerSecond() { return SpeedLadder[speedStep]; }

int SpeedSteps() { return LadderSteps; }
int SpeedStep() { return speedStep; }

void SetSpeedStep(int step) {
  step = step < 0 ? 0 : step >= LadderSteps ? LadderSteps - 1 : step;
  if (step == speedStep) return;
  speedStep = step;
  ++settingsGeneration;
  if (currentBackend) {
    currentBackend->SpeedChanged(IterationsPerSecond());
    currentBackend->StatusChanged();
  }
}

int SpeedStepOf(int iterationsPerSecond) {
  for (int step = 0; step < LadderSteps; ++step)
    if (SpeedLadder[step] == iterationsPerSecond) return step;
  return -1;
}

void SetRunPaused(bool paused) {
  if (paused == runPaused) return;
  runPaused = paused;
  if (currentBackend) currentBackend->StatusChanged();
}

bool RunPaused() { return runPaused; }

uint64_t BackendSettingsGeneration() { return settingsGeneration; }

void RequestTermination() { terminationRequested = true; }
void SetTerminationHandler(void (*handler)()) { terminationHandler = handler; }

void ActOnTermination() {
  if (terminationRequested) EndProgram();
}

void EndProgram() {
  // Cleared first: the tidy ending may itself wait or poll on its way out.
  terminationRequested = false;
  if (terminationHandler) terminationHandler();
  ClosePlatform();
  std::exit(0);
}

void SetClosingHook(void (*hook)()) { closingHook = hook; }

void ClosePlatform() {
  if (closingHook) {
    void (*hook)() = closingHook;
    closingHook = nullptr;
    hook();
  }
  if (currentBackend) currentBackend->Shutdown();
  SetBackend(nullptr);
}

void ResetBackendState() {
  speedStep = DefaultSpeedStep;
  runPaused = false;
  ++settingsGeneration;
  terminationRequested = false;
  terminationHandler = nullptr;
}
