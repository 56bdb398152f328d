#include "platform/status.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform_reset.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string notice;
// A notice's time starts at the core's next look at the clock: the backends
// show notices from inside their waits, where they have no clock of the core's.
bool noticeCounting = false;
Clock::time_point noticeUntil;
std::string activity;
std::vector<std::string> marks;

void Changed() {
  if (Backend* backend = CurrentBackend()) backend->StatusChanged();
}

}  // namespace

void ShowNotice(std::string_view text) {
  notice = text;
  noticeCounting = false;
  Changed();
}

const std::string& CurrentNotice() { return notice; }

void SetStatusActivity(std::string_view text) {
  if (text == activity) return;
  activity = text;
  Changed();
}

void SetStatusMark(std::string_view mark, bool on) {
  const auto at = std::find(marks.begin(), marks.end(), mark);
  if (on == (at != marks.end())) return;
  if (on) marks.emplace_back(mark);
  else marks.erase(at);
  Changed();
}

std::string StatusLine(bool withSpeed) {
  std::vector<std::string> parts;
  if (!notice.empty()) {
    parts.push_back(notice);
  } else if (!activity.empty()) {
    parts.push_back(activity);
  } else if (InGraphicsMode()) {
    const int speed = IterationsPerSecond();
    if (withSpeed && speed > 0)
      parts.push_back(std::to_string(speed) + (speed == 1 ? " step/s" : " steps/s"));
    if (withSpeed && speed == 0) parts.push_back("unlimited speed");
    if (RunPaused()) parts.push_back("paused");
  }
  parts.insert(parts.end(), marks.begin(), marks.end());
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " - ") + part;
  return line;
}

std::string TitleText() {
  const std::string line = StatusLine();
  return line.empty() ? "Corvalen" : "Corvalen - " + line;
}

void TickStatus(Clock::time_point now) {
  if (notice.empty()) return;
  if (!noticeCounting) {
    noticeCounting = true;
    noticeUntil = now + NoticeTime;
  } else if (now >= noticeUntil) {
    notice.clear();
    Changed();
  }
}

int StatusWaitMs(Clock::time_point now, int timeoutMs) {
  if (notice.empty() || timeoutMs == 0) return timeoutMs;
  // Not yet counting: the notice's time starts at this wait, and it lasts
  // longer than any wait of the core's.
  if (!noticeCounting) return timeoutMs;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(noticeUntil - now).count();
  const int leftMs = int(std::clamp<long long>(left, 1, 60'000));
  return timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
}

void ResetStatus() {
  notice.clear();
  noticeCounting = false;
  activity.clear();
  marks.clear();
}
