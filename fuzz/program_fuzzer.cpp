// The whole program driven by random keys, as an impatient user at the
// keyboard would. Every time the program asks for a key, no save may have left
// its temporary file behind; once the keys run out the program is led back to
// its main menu (Esc, or an emptied field and Enter, as each screen allows),
// and "Quit" must end it with the screen stack empty and the closing lines on
// the screen. A screen that cannot be left, a "Quit" that does not end the
// program, and a program that runs on without end (libFuzzer's time-out, or a
// million polls) are findings too.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/file_replacement.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/main_menu.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

// Where the fuzzer was started: its corpus and artifacts may be named relative
// to it, and each run returns there from its scratch folder.
int startDir = -1;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "program fuzzer: %s\n", what);
  if (startDir >= 0 && fchdir(startDir) != 0) std::perror("program fuzzer");
  std::abort();
}

struct FuzzKey {
  uint8_t code;
  bool extended;
  // Polls that find no key first, when the program polls. At least one: no
  // hand types so fast that the simulation's flush of the keys typed during
  // an iteration never finds the buffer empty.
  uint32_t pollsBefore;
};

FuzzKey Plain(uint8_t code) { return {code, false, 1}; }
FuzzKey Extended(uint8_t scan) { return {scan, true, 1}; }

// The keys that are no character. Enter and Esc come twice, as a user who
// pokes around presses them most.
// clang-format off
const FuzzKey NamedKeys[] = {
    Plain(KeyEnter),    Plain(KeyEnter),      Plain(KeyEsc),       Plain(KeyEsc),
    Plain(KeyBackspace), Extended(ScanUp),    Extended(ScanDown),  Extended(ScanLeft),
    Extended(ScanRight), Extended(ScanHome),  Extended(ScanEnd),   Extended(ScanPgUp),
    Extended(ScanPgDn), Extended(ScanIns),    Extended(ScanDel),   Extended(ScanF1),
};
// clang-format on
constexpr uint8_t FirstWaitByte = 127;
// The simulation's iterations that one input may let pass, so that a run stays
// short; and the key requests after which the program is taken to run away.
constexpr uint32_t WaitPollBudget = 20'000;
constexpr uint64_t RequestLimit = 1'000'000;
constexpr int DrainRoundLimit = 200;
constexpr int FieldLength = 45;  // longer than any field of the program
constexpr int MainMenuItems = 8;

class FuzzBackend : public Backend {
 public:
  void Present() override {}
  void WaitForInput(int timeoutMs) override;
  void HoldSound(unsigned) override {}
  bool RunsInRealTime() const override { return false; }

  const uint8_t* data = nullptr;
  size_t size = 0;
  std::deque<FuzzKey> queue;  // keys decided on, not yet delivered
  uint64_t requests = 0;
  uint32_t waitPollsLeft = 0;
  int drainRounds = 0;
  bool quitting = false;
};

FuzzBackend backend;
std::string solarFile;
const char* scratchDir = nullptr;

// A byte below 32 is a named key, 127 and above lets the simulation run a
// while before the next key; the rest are characters. "/" is not typed, so a
// file name the keys make always stays in the scratch folder.
bool TakeRandomKey(FuzzBackend& b, FuzzKey& key) {
  uint32_t polls = 0;
  while (b.size > 0) {
    const uint8_t byte = *b.data++;
    --b.size;
    if (byte >= FirstWaitByte) {
      const uint32_t wait = std::min(uint32_t(byte - FirstWaitByte) * 8, b.waitPollsLeft);
      b.waitPollsLeft -= wait;
      polls += wait;
      continue;
    }
    key = byte < 32 ? NamedKeys[byte % std::size(NamedKeys)] : Plain(byte == '/' ? KeyEnter : byte);
    key.pollsBefore += polls;
    return true;
  }
  return false;
}

// Back to the main menu: the stack is empty only there. Esc leaves menus,
// pickers, forms, reports and the simulation; a prompt is left with an empty
// entry, and every message goes with any key.
void QueueWayOut(FuzzBackend& b, bool waitingForKey) {
  if (SnapshotTop == nullptr && waitingForKey) {
    Check(!b.quitting, "\"Quit\" did not end the program");
    b.queue.clear();
    for (int i = 1; i < MainMenuItems; ++i) b.queue.push_back(Extended(ScanDown));
    b.queue.push_back(Plain(KeyEnter));
    b.quitting = true;
    return;
  }
  Check(++b.drainRounds <= DrainRoundLimit, "a screen that Esc and an empty Enter cannot leave");
  if (b.drainRounds % 2 == 1) {
    b.queue.push_back(Plain(KeyEsc));
    return;
  }
  b.queue.push_back(Extended(ScanEnd));
  for (int i = 0; i < FieldLength; ++i) b.queue.push_back(Plain(KeyBackspace));
  b.queue.push_back(Plain(KeyEnter));
}

// A file the keys named may look like a temporary file (".1..t..tmp"): only
// the temporary files' own pattern counts.
void CheckNoTempFileLeft() {
  DIR* directory = opendir(".");
  Check(directory != nullptr, "the scratch folder is gone");
  while (const dirent* entry = readdir(directory))
    Check(!IsOwnTempFileName(entry->d_name), "a save left its temporary file");
  closedir(directory);
}

void FuzzBackend::WaitForInput(int timeoutMs) {
  Check(++requests <= RequestLimit, "the program polls on and on and never finishes");
  if (queue.empty()) {
    CheckNoTempFileLeft();
    FuzzKey key{};
    if (TakeRandomKey(*this, key)) queue.push_back(key);
    else QueueWayOut(*this, timeoutMs > 0);
  } else if (size == 0 && !quitting && SnapshotTop == nullptr && timeoutMs > 0) {
    // Back at the menu part-way through a way out: the rest of it would run
    // a command.
    QueueWayOut(*this, true);
  }
  if (queue.empty()) return;
  FuzzKey& next = queue.front();
  if (timeoutMs == 0 && next.pollsBefore > 0) {
    --next.pollsBefore;
    return;
  }
  if (next.extended) PushExtendedKey(next.code);
  else PushKey(next.code);
  queue.pop_front();
}

void EmptyScratchDir() {
  DIR* directory = opendir(".");
  Check(directory != nullptr, "the scratch folder is gone");
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") unlink(name.c_str());
  }
  closedir(directory);
}

void RemoveScratchDir() {
  if (chdir(scratchDir) == 0) EmptyScratchDir();
  if (fchdir(startDir) == 0) rmdir(scratchDir);
}

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace

// The shipped catalogue is read once from where the fuzzer starts (the
// repository's root); each run starts in a scratch folder holding a copy.
// Without it every run would start on an empty catalogue and reach little of
// the program, so the fuzzer does not start at all.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ifstream in("SOLAR.CVN", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  solarFile = text.str();
  if (solarFile.empty()) {
    std::fprintf(stderr,
                 "program fuzzer: no SOLAR.CVN here to start from: run it in the repository's root\n");
    std::exit(1);
  }
  startDir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(startDir >= 0, "the starting folder cannot be opened");
  static char pattern[] = "/tmp/corvalen-program-fuzz-XXXXXX";
  scratchDir = mkdtemp(pattern);
  Check(scratchDir != nullptr, "no scratch folder");
  std::atexit(RemoveScratchDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(chdir(scratchDir) == 0, "the scratch folder is gone");
  EmptyScratchDir();
  std::ofstream("SOLAR.CVN", std::ios::binary) << solarFile;

  HeadlessStart();
  backend.data = data;
  backend.size = size;
  backend.queue.clear();
  backend.requests = 0;
  backend.waitPollsLeft = WaitPollBudget;
  backend.drainRounds = 0;
  backend.quitting = false;
  SetBackend(&backend);
  InitTextWindows();
  Check(SnapshotTop == nullptr, "a screen was left on the stack before the start");

  RunMainMenu();

  CheckNoTempFileLeft();
  Check(SnapshotTop == nullptr, "the screen stack is not empty after Quit");
  Check(Trimmed(HeadlessRow(1)) == "Program terminated." && Trimmed(HeadlessRow(2)) == "End of line.",
        "Quit did not leave the closing lines");
  Check(fchdir(startDir) == 0, "the starting folder is gone");
  return 0;
}
