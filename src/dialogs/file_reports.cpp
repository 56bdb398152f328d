// Telling the user that a body file was not loaded or not saved. A failed save
// that passed in silence would be taken for a saved catalogue, so every failure
// waits for a key before the menu comes back.
#include "dialogs/file_reports.h"

#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "dialogs/prompts.h"
#include "platform/console.h"
#include "platform/host_files.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/status.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

constexpr uint8_t ReportLeft = 10, ReportTop = 8, ReportWidth = 60;
// Enough of a broken line to recognise it; the rest would not fit anyway.
constexpr size_t OffendingTextShown = 30;

// A text cut to `width` columns, "..." marking the cut, so no line of the
// message wraps out of its window.
std::string Fitted(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  return std::string(text.substr(0, width - 3)) + "...";
}

// A path cut at its start, so that the file's own name stays in sight.
std::string FittedPath(std::string_view path, size_t width) {
  if (path.size() <= width) return std::string(path);
  return "..." + std::string(path.substr(path.size() - (width - 3)));
}

// The file as the system names it: a name without a folder is shown with the
// folder it was looked for or made in, which the name alone does not tell.
std::string FullPathOf(std::string_view fileName) {
  if (fileName.empty() || fileName.front() == '/') return std::string(fileName);
  const std::string folder = UserFolder();
  if (folder.empty()) return std::string(fileName);
  while (fileName.starts_with("./")) fileName.remove_prefix(2);
  return (folder.back() == '/' ? folder : folder + "/") + std::string(fileName);
}

struct Report {
  std::string title;
  std::string path;                // the file's full path
  std::vector<std::string> lines;  // what happened, one line each
};

void ShowReport(const Report& report) {
  const uint8_t height = uint8_t(report.lines.size() + 4);
  OpenDialogWindow(ReportLeft, ReportTop, ReportWidth, height, ReportWidth, report.title);
  GotoXY(1, 2);
  WriteText("File: ");
  SetTextColour(Blue);
  WriteText(FittedPath(report.path, ReportWidth - 6));
  SetTextColour(LightBlue);
  for (size_t i = 0; i < report.lines.size(); ++i) {
    GotoXY(1, int(i) + 3);
    WriteText(Fitted(report.lines[i], ReportWidth));
  }
  WriteCentred(height, ReportWidth, "Press any key to continue");
  // An extended key is one key press: both of its codes are taken here. A
  // click is one too.
  const uint8_t mouseBefore = WantMouse(MouseClicks);
  if (ReadKey() == 0) ReadKey();
  WantMouse(mouseBefore);
  CloseFramedWindow();
}

// A load or save shorter than this passes without a word; a longer one says in
// the title how far it has come, so a big file is not taken for a hang.
constexpr auto ProgressDelay = std::chrono::milliseconds(500);
// Between two looks at the clock: a few milliseconds of work.
constexpr size_t RecordsPerStep = 1000;

struct Progress {
  const char* verb;  // "loading", "saving"
  PacingClock::time_point start;
  int shownPercent = -1;  // none yet
};

Progress StartProgress(const char* verb) { return Progress{verb, PacingNow()}; }

void ShowProgress(Progress& progress, int percent) {
  if (percent == progress.shownPercent || PacingNow() - progress.start < ProgressDelay) return;
  progress.shownPercent = percent;
  SetStatusActivity(std::string(progress.verb) + " " + std::to_string(percent) + " %");
}

void EndProgress(const Progress& progress) {
  if (progress.shownPercent >= 0) SetStatusActivity("");
}

}  // namespace

LoadResult LoadBodiesShowingProgress(std::string_view fileName, BodyList& list) {
  Progress progress = StartProgress("loading");
  BodyFileLoad load;
  if (BeginLoad(fileName, load))
    while (ContinueLoad(load, RecordsPerStep)) ShowProgress(progress, LoadPercent(load));
  EndProgress(progress);
  return FinishLoad(load, list);
}

SaveResult SaveBodiesShowingProgress(std::string_view fileName, BodyList& list) {
  Progress progress = StartProgress("saving");
  BodyFileSave save;
  if (BeginSave(fileName, list, save))
    while (ContinueSave(save, RecordsPerStep)) ShowProgress(progress, SavePercent(save));
  EndProgress(progress);
  return FinishSave(save);
}

void ReportLoad(const LoadResult& result, bool reportMissing) {
  if (result.status == LoadStatus::Loaded) return;
  if (result.status == LoadStatus::CannotOpen && !reportMissing) return;

  Report report{"BODIES NOT LOADED", FullPathOf(result.fileName), {}};
  if (result.status == LoadStatus::CannotOpen) {
    report.lines.push_back("The file could not be opened.");
  } else if (result.offendingText.empty()) {
    report.lines.push_back("Reading stopped at line " + std::to_string(result.line) + ".");
  } else {
    report.lines.push_back("The file is broken at line " + std::to_string(result.line) + ", at:");
    report.lines.push_back("  \"" + Fitted(result.offendingText, OffendingTextShown) + "\"");
  }
  if (!result.reason.empty()) report.lines.push_back(result.reason);
  report.lines.push_back("The bodies in memory are unchanged.");
  ShowReport(report);
}

void ReportSave(const SaveResult& result) {
  if (result.status == SaveStatus::Saved) return;

  Report report{"BODIES NOT SAVED", FullPathOf(result.fileName), {}};
  if (result.status == SaveStatus::FolderNotWritable) {
    // The system's "Permission denied" would send the user to the file, whose
    // own permissions are fine.
    report.lines.push_back("The folder is not writable, so the file cannot be");
    report.lines.push_back("replaced safely. The file is left as it was.");
  } else {
    if (result.status == SaveStatus::CannotCreate) report.lines.push_back("The file could not be created.");
    else report.lines.push_back("The file could not be written completely.");
    if (!result.reason.empty()) report.lines.push_back(result.reason);
  }
  report.lines.push_back("The bodies in memory are unchanged.");
  ShowReport(report);
}
