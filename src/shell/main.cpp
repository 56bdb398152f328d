// Corvalen: an interactive gravitational N-body simulator.
#include <signal.h>

#include <cstdio>
#include <cstring>

#include "platform/startup.h"
#include "shell/main_menu.h"
#include "textui/text_windows.h"

namespace {

const char HelpText[] =
    "Usage: corvalen [--help | --version]\n"
    "\n"
    "Corvalen animates up to 12 bodies of a catalogue under Newtonian gravity.\n"
    "It reads SOLAR.CVN from the current directory at start-up, runs in a window\n"
    "when a graphical display is available and in the terminal otherwise.\n"
    "Inside the simulation, press * for help.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(HelpText, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("corvalen " CORVALEN_VERSION);
      return 0;
    }
    std::fprintf(stderr, "corvalen: unknown argument '%s' (try --help)\n", argv[1]);
    return 2;
  }
  // Under a file-size limit the kernel would end the program in the middle of
  // a save, losing the catalogue in memory; ignored, the write fails with
  // EFBIG instead, and the save says so and leaves the old file.
  signal(SIGXFSZ, SIG_IGN);
  if (!OpenPlatform()) {
    std::fputs("corvalen: needs a terminal or a graphical display\n", stderr);
    return 1;
  }
  InitTextWindows();
  RunMainMenu();
  ClosePlatform();
  return 0;
}
