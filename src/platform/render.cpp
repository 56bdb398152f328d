// The render follows the replay poll by poll: the screen at a poll is the one
// that stood since the poll before, so it is the frame of every frame time
// that falls between the two.
#include "platform/render.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/animation_canvas.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/journal.h"

namespace {

struct Render {
  RenderRequest request;
  AnimationCalls calls{};
  AnimationFile* file = nullptr;
  AnimationCanvas canvas;
  double periodMs = 0;
  uint64_t lastPoll = 1;  // the poll the journal ends at
  double lastFrameMs = -1;
  int shownPercent = -1;
  bool writing = true;
  bool progressShown = false;
};
Render render;

// A line that counts up in a terminal; elsewhere (a log) only the last word.
void ShowProgress(uint64_t poll) {
  if (!render.progressShown) return;
  const int percent = int(std::min<uint64_t>(100, poll * 100 / render.lastPoll));
  if (percent == render.shownPercent) return;
  render.shownPercent = percent;
  // The frames the file holds, as the last line counts them: a screen that
  // stood still over several frame times is one frame.
  std::fprintf(stderr, "\rcorvalen: rendering %s: %3d %% (%d frames)", render.request.output.c_str(), percent,
               render.calls.frames(render.file));
  std::fflush(stderr);
}

void Frame(double atMs, uint64_t nowMs) {
  DrawScreenOnCanvas(render.canvas, nowMs);
  if (!render.calls.add(render.file, render.canvas, atMs)) render.writing = false;
  render.lastFrameMs = atMs;
}

[[noreturn]] void End() {
  // The screen as the program left it stands for one frame more.
  const double period = render.periodMs;
  double finalMs = render.lastFrameMs + period;
  if (render.request.everyPolls == 0)
    finalMs = std::ceil(std::max(double(RecordedMsAtEnd()), finalMs) / period) * period;
  Frame(finalMs, render.request.everyPolls ? 0 : RecordedMsAtEnd());
  std::string error;
  const int frames = render.calls.frames(render.file);
  const bool written = render.calls.finish(render.file, finalMs + period, error) && render.writing;
  render.file = nullptr;
  if (render.progressShown) std::fprintf(stderr, "\n");
  if (written && render.request.progress) {
    struct stat status {};
    stat(render.request.output.c_str(), &status);
    std::fprintf(stderr, "corvalen: %s: %d frames, %lld bytes, %.1f s\n", render.request.output.c_str(),
                 frames, static_cast<long long>(status.st_size), (finalMs + period) / 1000);
  }
  const std::string& problem = JournalReplayProblem();
  if (!problem.empty())
    std::fprintf(stderr, "corvalen: %s: the replay stopped at %s\n", render.request.journal.c_str(),
                 problem.c_str());
  if (!written) {
    std::fprintf(stderr, "corvalen: %s\n", error.c_str());
    // A file that could not be written whole is no animation: none is left
    // to be taken for one.
    unlink(render.request.output.c_str());
  }
  std::exit(written && problem.empty() ? 0 : 1);
}

void WatchPoll(uint64_t poll) {
  if (!ReplayingJournal()) End();
  ShowProgress(poll);
  if (render.request.everyPolls) {
    // Frames by polls know no time: the cursor and blinking text stand in
    // their first phase, as in the headless pictures.
    if (poll % render.request.everyPolls == 0)
      Frame(double(poll / render.request.everyPolls - 1) * render.periodMs, 0);
    return;
  }
  // The screen now has stood since the poll before; it is the frame of the
  // first frame time from then on, when that comes before this poll's time.
  const double from = RecordedMsAtPoll(poll - 1), until = RecordedMsAtPoll(poll);
  const double slot = std::ceil(from / render.periodMs) * render.periodMs;
  if (slot < until) Frame(slot, uint64_t(from));
}

// The headless console, ending the render when the program ends by itself.
class RenderBackend final : public Backend {
 public:
  explicit RenderBackend(Backend* headless) : headless_(headless) {}
  void Present() override {}
  void WaitForInput(int timeoutMs) override {
    // The journal has no more to give: what comes next is the user's, and
    // there is none here.
    if (!ReplayingJournal()) End();
    headless_->WaitForInput(timeoutMs);
  }
  void HoldSound(unsigned) override {}
  bool RunsInRealTime() const override { return false; }
  int MaxPresentsPerSecond() const override { return 0; }
  void Shutdown() override {
    if (render.file) End();
  }

 private:
  Backend* headless_;
};

}  // namespace

bool StartRender(const RenderRequest& request, const AnimationCalls& calls, std::string& error) {
  HeadlessOptions options;
  options.drawnTexts = false;
  HeadlessStart(options);
  static RenderBackend backend(CurrentBackend());
  SetBackend(&backend);
  if (!StartReplayingJournal(request.journal, error)) return false;
  render.request = request;
  render.calls = calls;
  render.periodMs = 1000.0 / std::max(1, request.framesPerSecond);
  render.progressShown = request.progress && isatty(2);
  render.lastPoll = std::max<uint64_t>(1, RecordedPollAtEnd());
  render.file = calls.open(request.output, error);
  if (!render.file) return false;
  SetJournalPollWatcher(WatchPoll);
  return true;
}
