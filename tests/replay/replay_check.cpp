// A scripted run recorded in the headless backend, and its journal replayed
// anywhere (GCC and Clang, arm64 under qemu, WebAssembly under node) to the
// same screens and the same saved files, bit for bit.
//   replay_check record SOLAR_CVN DIR
//     runs the script in DIR (menus, an edit, a save, a load of the shipped
//     SOLAR_CVN, a simulation at unlimited speed with keys and the mouse, a
//     save) with the journal DIR/run.journal, and writes DIR/screens: a hash
//     of the screen at every poll that found it changed.
//   replay_check check JOURNAL REFERENCE_DIR WORK_DIR
//     replays JOURNAL in the empty WORK_DIR and compares its screens and its
//     saved files with those REFERENCE_DIR holds; status 0 when all are equal.
// The screen is the emulated one (text page, cursor, mode, framebuffer), taken
// at the start of every KeyPressed and ReadKey: what the program had drawn
// when it looked at the keyboard.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/journal.h"
#include "shell/main_menu.h"
#include "support/keys.h"
#include "support/whole_file.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

// The files the script saves.
const char* const SavedFiles[] = {"EDITED.CVN", "FINAL.CVN"};

// Two bodies to begin with, from which the script makes three.
const char StartCatalogueText[] =
    "Sun\r\n1 ; enabled\r\n14 ; color\r\n 1.98900000000000E+0030 ; mass\r\n 6.96000000000000E+0008 ; "
    "radius\r\n"
    " 0.00000000000000E+0000 ; x position\r\n 0.00000000000000E+0000 ; y position\r\n"
    " 0.00000000000000E+0000 ; z position\r\n 0.00000000000000E+0000 ; x velocity\r\n"
    " 0.00000000000000E+0000 ; y velocity\r\n 0.00000000000000E+0000 ; z velocity\r\n"
    "Earth\r\n1 ; enabled\r\n9 ; color\r\n 5.97360000000000E+0024 ; mass\r\n 6.37800000000000E+0006 ; "
    "radius\r\n"
    " 1.49600000000000E+0011 ; x position\r\n 0.00000000000000E+0000 ; y position\r\n"
    " 0.00000000000000E+0000 ; z position\r\n 0.00000000000000E+0000 ; x velocity\r\n"
    " 2.97800000000000E+0004 ; y velocity\r\n 0.00000000000000E+0000 ; z velocity\r\n";

// 64-bit FNV-1a over bytes: the same on every target, whatever its word order.
struct Hash {
  uint64_t value = 14695981039346656037ull;
  void Add(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(int number) {
    const uint32_t word = uint32_t(number);
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    Add(bytes, 4);
  }
};

std::vector<std::string> screens;
uint64_t lastScreen = 0;
uint64_t lastGraphics = 0;
uint64_t lastGraphicsHash = 0;

uint64_t ScreenHash() {
  Hash hash;
  hash.Add(InGraphicsMode() ? 1 : 0);
  if (InGraphicsMode()) {
    // Hashing 300 KB a poll would be most of the run: only a change is hashed.
    if (GraphicsGeneration() != lastGraphics) {
      const FrameBuffer frame = CurrentFrameBuffer();
      Hash pixels;
      pixels.Add(frame.width);
      pixels.Add(frame.height);
      pixels.Add(frame.pixels, size_t(frame.width) * size_t(frame.height));
      lastGraphicsHash = pixels.value;
      lastGraphics = GraphicsGeneration();
    }
    hash.Add(int(uint32_t(lastGraphicsHash)));
    hash.Add(int(uint32_t(lastGraphicsHash >> 32)));
  } else {
    hash.Add(ShownTextPage(), TextPageBytes);
    hash.Add(HeadlessCursorColumn());
    hash.Add(HeadlessCursorRow());
    hash.Add(HeadlessCursorShown() ? 1 : 0);
  }
  return hash.value;
}

void TakeScreen(uint64_t poll) {
  const uint64_t hash = ScreenHash();
  if (!screens.empty() && hash == lastScreen) return;
  lastScreen = hash;
  char line[64];
  std::snprintf(line, sizeof line, "%llu %016llx", static_cast<unsigned long long>(poll),
                static_cast<unsigned long long>(hash));
  screens.push_back(line);
}

bool startedUnlimited = false;

// The user's Ctrl+F12 as the simulation begins: unlimited speed.
void WatchRecording(uint64_t poll) {
  if (InGraphicsMode() && !startedUnlimited) {
    startedUnlimited = true;
    while (IterationsPerSecond() != 0) ChangeSpeed(false);
  }
  TakeScreen(poll);
}

MouseEvent At(MouseAction action, MouseButton button, int column, int row, int x = -1, int y = -1) {
  return MouseEvent{action, button, column, row, x, y, 0, 0};
}

void ScriptTheRun() {
  std::string deletes;
  for (int i = 0; i < 25; ++i) deletes += "<Del>";
  // A name field holds the name last typed: cleared before a new one.
  // A click on "Display Data", both pages read, a move over "Enter dt".
  HeadlessMouse(At(MouseAction::Press, MouseButton::Left, 36, 15));
  Keys("  ");
  HeadlessMouse(At(MouseAction::Move, MouseButton::None, 36, 12));
  // dt 1.5 hours, the Moon added with a mass typed, the catalogue saved.
  Keys("<Enter><Down><Down><Enter>1.5<Enter>");
  Keys("<Down><Enter><End><Up><Enter>Moon<Enter><Down><Down><Enter>" + deletes + "7.35E22<Enter><Esc>");
  Keys("<Down><Down><Down><Down><Enter>EDITED.CVN<Enter>");
  // The shipped solar system loaded; a name that is not there first.
  Keys("<Up><Enter>" + deletes + "NOWHERE.CVN<Enter> ");
  Keys("<Enter>" + deletes + "SOLAR.CVN<Enter>");
  // Simulated: modes, a zoom, a centre, a click on the Sun, the wheel, help.
  HeadlessMouse(At(MouseAction::Press, MouseButton::Left, 36, 11));
  HeadlessKey(KeyEnter, 300);
  HeadlessExtendedKey(ScanPgUp, 200);
  HeadlessKey('C', 150);
  HeadlessKey(KeyEnter, 150);
  HeadlessMouse(At(MouseAction::Press, MouseButton::Left, 30, 13, 239, 239), 200);
  HeadlessMouse(At(MouseAction::WheelDown, MouseButton::None, 30, 13, 239, 239), 100);
  HeadlessKey(' ', 100);
  HeadlessKey(' ', 50);
  HeadlessKey('*', 100);
  HeadlessKey('x');
  HeadlessKey(KeyEsc, 300);
  // Saved again, and the end.
  Keys("<Down><Down><Down><Down><Down><Down><Enter>" + deletes + "FINAL.CVN<Enter><Down><Enter>");
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The program until "Quit": the headless backend never waits and runs a
// simulation as fast as it can.
bool RunProgram(const StartCatalogue& start) {
  screens.clear();
  try {
    InitTextWindows();
    RunMainMenu(start);
  } catch (const NoKeyQueued& stuck) {
    std::fprintf(stderr, "replay_check: the program waits for a key no one gives (%s)\n", stuck.what());
    return false;
  }
  ClosePlatform();
  return true;
}

int Record(const fs::path& solarPath, const fs::path& dir) {
  const fs::path solar = fs::absolute(solarPath);
  fs::create_directories(dir);
  fs::current_path(dir);
  std::error_code error;
  fs::copy_file(solar, "SOLAR.CVN", fs::copy_options::overwrite_existing, error);
  if (error || !WriteWholeFile("START.CVN", StartCatalogueText)) {
    std::fprintf(stderr, "replay_check: cannot set up %s\n", dir.c_str());
    return 1;
  }
  for (const char* saved : SavedFiles) fs::remove(saved, error);
  HeadlessStart();
  std::string problem;
  if (!StartRecordingJournal("run.journal", problem)) {
    std::fprintf(stderr, "replay_check: %s\n", problem.c_str());
    return 1;
  }
  SetJournalPollWatcher(WatchRecording);
  ScriptTheRun();
  StartCatalogue start;
  start.fileName = "START.CVN";
  start.named = true;
  if (!RunProgram(start)) return 1;
  if (!startedUnlimited || HeadlessScriptLeft() != 0) {
    std::fprintf(stderr, "replay_check: the script did not run as written\n");
    return 1;
  }
  for (const char* saved : SavedFiles)
    if (!fs::exists(saved)) {
      std::fprintf(stderr, "replay_check: the run did not save %s\n", saved);
      return 1;
    }
  if (!WriteWholeFile("screens", Joined(screens))) return 1;
  std::printf("recorded: %zu screens, journal of %ju bytes\n", screens.size(),
              static_cast<uintmax_t>(fs::file_size("run.journal")));
  return 0;
}

int Check(const fs::path& journal, const fs::path& reference, const fs::path& work) {
  const fs::path journalPath = fs::absolute(journal), referencePath = fs::absolute(reference);
  if (fs::absolute(work) == referencePath) {
    std::fprintf(stderr, "replay_check: the replay needs a folder of its own\n");
    return 2;
  }
  fs::remove_all(work);
  fs::create_directories(work);
  fs::current_path(work);
  HeadlessStart();
  std::string problem;
  if (!StartReplayingJournal(journalPath.string(), problem)) {
    std::fprintf(stderr, "replay_check: %s\n", problem.c_str());
    return 1;
  }
  SetJournalPollWatcher(TakeScreen);
  // The replay's catalogue is the journal's; the name here is never read.
  if (!RunProgram(StartCatalogue{"NOT-READ.CVN", true, "", {}})) return 1;
  int status = 0;
  if (!JournalReplayDone() || !JournalReplayProblem().empty()) {
    std::fprintf(stderr, "replay_check: the replay did not reach its end: %s\n",
                 JournalReplayProblem().c_str());
    status = 1;
  }
  std::istringstream want(ReadWholeFile(referencePath / "screens"));
  size_t i = 0;
  for (std::string line; std::getline(want, line); ++i) {
    if (i >= screens.size() || screens[i] != line) {
      std::fprintf(stderr, "replay_check: screen %zu differs: recorded \"%s\", replayed \"%s\"\n", i + 1,
                   line.c_str(), i < screens.size() ? screens[i].c_str() : "none");
      return 1;
    }
  }
  if (i != screens.size()) {
    std::fprintf(stderr, "replay_check: %zu screens recorded, %zu replayed\n", i, screens.size());
    status = 1;
  }
  for (const char* saved : SavedFiles) {
    if (ReadWholeFile(saved) != ReadWholeFile(referencePath / saved) || !fs::exists(saved)) {
      std::fprintf(stderr, "replay_check: %s differs from the recorded run's\n", saved);
      status = 1;
    }
  }
  Hash all;
  const std::string text = Joined(screens);
  all.Add(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (status == 0)
    std::printf("replayed: %zu screens and %zu saved files as recorded; all screens hash to %016llx\n",
                screens.size(), sizeof SavedFiles / sizeof SavedFiles[0],
                static_cast<unsigned long long>(all.value));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "record" && argc == 4) return Record(argv[2], argv[3]);
  if (command == "check" && argc == 5) return Check(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: replay_check record SOLAR_CVN DIR | check JOURNAL REFERENCE_DIR WORK_DIR\n");
  return 2;
}
