// The headless renderer's pictures of a replayed journal, which the frames of
// its rendered animation must be (render_test.py):
//   replay_pictures JOURNAL EVERY DIR
//     replays JOURNAL and writes the picture at every EVERY-th poll as
//     DIR/poll-N.png, and the one the program ends on as DIR/last.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/journal.h"
#include "shell/main_menu.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

uint64_t every = 1;
fs::path folder;

void TakePicture(uint64_t poll) {
  if (poll % every == 0) HeadlessWritePng((folder / ("poll-" + std::to_string(poll) + ".png")).string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: replay_pictures JOURNAL EVERY DIR\n");
    return 2;
  }
  every = std::max<uint64_t>(1, std::stoull(argv[2]));
  folder = fs::absolute(argv[3]);
  const fs::path journal = fs::absolute(argv[1]);
  fs::create_directories(folder);
  fs::current_path(folder);
  HeadlessOptions options;
  options.idlePollLimit = 1000;  // once the journal has ended
  HeadlessStart(options);
  std::string problem;
  if (!StartReplayingJournal(journal.string(), problem)) {
    std::fprintf(stderr, "replay_pictures: %s\n", problem.c_str());
    return 1;
  }
  SetJournalPollWatcher(TakePicture);
  try {
    InitTextWindows();
    RunMainMenu(StartCatalogue{"NOT-READ.CVN", true, "", {}});
  } catch (const NoKeyQueued&) {
    // The journal ended with the program waiting: the picture then is the last.
  }
  HeadlessWritePng((folder / "last.png").string());
  return JournalReplayProblem().empty() ? 0 : 1;
}
