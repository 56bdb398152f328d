// A live animation follows the presents: a frame each time the backend shows
// a changed screen, standing until the next, at the pacing clock's times.
#include "platform/live_animation.h"

#include <chrono>

#include "platform/animation_canvas.h"
#include "platform/pacing.h"
#include "platform/screenshot.h"
#include "platform/status.h"

namespace {

const AnimationCalls* writer = nullptr;
AnimationFile* file = nullptr;
std::string fileName;
// The state line says what is being recorded, and into which file, for as
// long as it lasts.
std::string recordingMark;
PacingClock::time_point start;
AnimationCanvas canvas;

double MsNow() { return std::chrono::duration<double, std::milli>(PacingNow() - start).count(); }

void Frame() {
  const double ms = MsNow();
  DrawScreenOnCanvas(canvas, uint64_t(ms));
  if (writer->add(file, canvas, ms)) return;
  // A full disk: what was written is completed, and the user told.
  StopLiveAnimation();
}

}  // namespace

void ToggleLiveAnimation(const AnimationCalls& calls) {
  if (file) {
    StopLiveAnimation();
    return;
  }
  fileName = calls.nextName(".");
  std::string error;
  if (fileName.empty()) error = NoScreenshotNameLeft;
  else file = calls.open(fileName, error);
  if (!file) {
    ShowNotice("no animation: " + error);
    return;
  }
  writer = &calls;
  start = PacingNow();
  canvas = AnimationCanvas{};
  recordingMark = "recording " + fileName;
  SetStatusMark(recordingMark, true);
  Frame();
}

void LiveAnimationPresented() {
  if (file) Frame();
}

void StopLiveAnimation() {
  if (!file) return;
  AnimationFile* finishing = file;
  file = nullptr;
  const int frames = writer->frames(finishing);
  std::string error;
  const bool written = writer->finish(finishing, MsNow(), error);
  SetStatusMark(recordingMark, false);
  const std::string count = std::to_string(frames) + (frames == 1 ? " frame" : " frames");
  ShowNotice(written ? "saved " + fileName + " (" + count + ")" : "animation failed: " + error);
}
