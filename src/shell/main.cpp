// Corvalen: an interactive gravitational N-body simulator.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/journal.h"
#include "platform/picture_fit.h"
#include "platform/startup.h"
#include "shell/file_names.h"
#include "shell/installed_files.h"
#include "shell/key_help.h"
#include "shell/main_menu.h"
#include "textui/text_windows.h"

namespace {

const char HelpBeforeKeys[] =
    "Usage: corvalen [OPTION]... [FILE]\n"
    "Animate up to 12 bodies of a catalogue under Newtonian gravity.\n"
    "\n"
    "FILE is a body file, loaded at start-up in place of SOLAR.CVN. Without it,\n"
    "SOLAR.CVN is read from the current directory, or, when there is none there,\n"
    "the one installed with Corvalen. A bare FILE that is not in the current\n"
    "directory may name one of the example catalogues installed with it, such as\n"
    "JUPITER.CVN (the manual page lists them). \"Save Bodies\" writes where you\n"
    "say, relative to the current directory.\n"
    "\n"
    "Corvalen runs in a window when a graphical display is there (DISPLAY or\n"
    "WAYLAND_DISPLAY is set), and in the terminal otherwise (80x24 cells at least;\n"
    "without a controlling terminal, the one standard input and output are on).\n"
    "\n"
    "Options:\n"
    "      --record JOURNAL   write a journal of the run: its catalogue, keys, mouse\n"
    "                         and loaded files, as they happen\n"
    "      --replay JOURNAL   replay a journal at its pace, to the same screens and\n"
    "                         saved files; Esc twice hands over to the keyboard\n"
    "      --render JOURNAL OUT.png|OUT.gif\n"
    "                         write a journal's run as an animation\n"
    "      --fps N            with --render: N frames a recorded second (30)\n"
    "      --every N          with --render: a frame every N polls instead\n"
    "      --integer-scaling  in a window, show the screen at whole multiples of\n"
    "                         640x480 only, with black bars around it\n"
    "      --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "      --                 end of the options: a FILE that starts with a dash\n"
    "                         follows\n"
    "\n"
    "Keys:\n";

const char HelpAfterKeys[] =
    "Exit status:\n"
    " 0  if OK,\n"
    " 1  if there is neither a terminal nor a graphical display, the output of\n"
    "    --help or --version could not be written, a journal does not fit, or an\n"
    "    animation could not be written,\n"
    " 2  if the command line is wrong.\n"
    "\n"
    "The corvalen(1) manual page tells more, the body file's form too.\n";

// The keys from the table the manual page lists too; the address for
// problems only when the build was given one.
std::string HelpText() {
  std::string text = std::string(HelpBeforeKeys) + KeysForHelp() + "\n" + HelpAfterKeys;
  if (*CORVALEN_BUG_ADDRESS) text += "Report problems to <" CORVALEN_BUG_ADDRESS ">.\n";
  return text;
}

const char VersionText[] =
    "corvalen " CORVALEN_VERSION
    "\n"
    "Copyright (C) 2026 The Corvalen developers.\n"
    "License MIT for Corvalen's own code: <https://opensource.org/license/mit>.\n"
    "The program holds glyphs of GNU Unifont (GPL-2+), which this build is\n"
    "distributed under as a whole, and of the console-setup VGA font; see\n" CORVALEN_DOC_DIR
    "/copyright.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

enum class Request { Run, Help, Version };

struct CommandLine {
  Request request = Request::Run;
  const char* file = nullptr;
  // The journal options' values, each null when not given.
  const char* record = nullptr;
  const char* replay = nullptr;
  const char* render = nullptr;
  const char* fps = nullptr;
  const char* every = nullptr;
  bool integerScaling = false;
};

// The options that take a value, as "--name VALUE" or "--name=VALUE".
const char* CommandLine::*ValueOption(std::string_view name) {
  if (name == "--record") return &CommandLine::record;
  if (name == "--replay") return &CommandLine::replay;
  if (name == "--render") return &CommandLine::render;
  if (name == "--fps") return &CommandLine::fps;
  if (name == "--every") return &CommandLine::every;
  return nullptr;
}

int Refuse(const char* what, const char* word) {
  std::fprintf(stderr, "corvalen: %s '%s'\nTry 'corvalen --help' for more information.\n", what, word);
  return 2;
}

// The largest counts --fps and --every take.
constexpr unsigned long MostFramesPerSecond = 1000, MostPollsPerFrame = 1'000'000'000;

// A count of 1 to `most`, as --fps and --every take.
bool CountIn(const char* text, unsigned long most, unsigned long& count) {
  char* end = nullptr;
  errno = 0;
  count = text && *text >= '0' && *text <= '9' ? std::strtoul(text, &end, 10) : 0;
  return end && !*end && errno == 0 && count >= 1 && count <= most;
}

// In a render the operand is the animation to write; a replay's catalogue is
// in its journal.
int CheckJournalOptions(const CommandLine& line) {
  unsigned long count = 0;
  if (line.render && (line.record || line.replay))
    return Refuse("--render does not go with", line.record ? "--record" : "--replay");
  if ((line.fps || line.every) && !line.render)
    return Refuse("only --render takes", line.fps ? "--fps" : "--every");
  if (line.fps && !CountIn(line.fps, MostFramesPerSecond, count))
    return Refuse("invalid frame rate", line.fps);
  if (line.every && !CountIn(line.every, MostPollsPerFrame, count))
    return Refuse("invalid count of polls", line.every);
  const std::string_view out = line.file ? line.file : "";
  if (line.render && !out.ends_with(".png") && !out.ends_with(".gif"))
    return Refuse("--render writes OUT.png or OUT.gif, not", line.file ? line.file : "nothing");
  if (line.replay && line.file)
    return Refuse("a replay's catalogue is in its journal; extra operand", line.file);
  return 0;
}

RenderRequest RenderRequestOf(const CommandLine& line) {
  RenderRequest request;
  request.journal = line.render;
  request.output = line.file;
  unsigned long count = 0;
  if (CountIn(line.fps, MostFramesPerSecond, count)) request.framesPerSecond = int(count);
  if (CountIn(line.every, MostPollsPerFrame, count)) request.everyPolls = count;
  return request;
}

// GNU style: options anywhere, "--" ends them, and at most one FILE, which
// --help and --version do not take. 0 when the line is understood, else the
// exit status after the message.
int ParseCommandLine(int argc, char** argv, CommandLine& line) {
  bool optionsEnded = false;
  const char* extra = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      if (word == "--help") {
        if (line.request == Request::Run) line.request = Request::Help;
      } else if (word == "--version") {
        if (line.request == Request::Run) line.request = Request::Version;
      } else if (const auto option = ValueOption(word.substr(0, word.find('=')))) {
        if (word.find('=') != std::string_view::npos) line.*option = argv[i] + word.find('=') + 1;
        else if (i + 1 < argc) line.*option = argv[++i];
        else return Refuse("option requires an argument", argv[i]);
      } else if (word == "--integer-scaling") {
        line.integerScaling = true;
      } else {
        return Refuse(word.starts_with("--") ? "unrecognized option" : "invalid option", argv[i]);
      }
    } else if (!line.file) {
      line.file = argv[i];
    } else if (!extra) {
      extra = argv[i];
    }
  }
  if (extra) return Refuse("extra operand", extra);
  if (line.file && line.request != Request::Run) return Refuse("extra operand", line.file);
  if (line.file && !*line.file) return Refuse("invalid file name", line.file);
  return CheckJournalOptions(line);
}

// A full disk or a closed pipe must not pass for a printed text.
int Print(const char* text) {
  const bool written = std::fputs(text, stdout) >= 0;
  if (std::fflush(stdout) == 0 && written) return 0;
  std::fprintf(stderr, "corvalen: write error: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit the kernel would end the program in the middle of
  // a save, losing the catalogue in memory, or of --help written to a file;
  // ignored, the write fails with EFBIG instead, and the save or the help says
  // so (the save leaves the old file). Before anything is written at all.
  signal(SIGXFSZ, SIG_IGN);
  CommandLine line;
  if (const int status = ParseCommandLine(argc, argv, line)) return status;
  if (line.request == Request::Help) return Print(HelpText().c_str());
  if (line.request == Request::Version) return Print(VersionText);
  std::string error;
  if (line.replay && !StartReplayingJournal(line.replay, error)) {
    std::fprintf(stderr, "corvalen: %s\n", error.c_str());
    return 1;
  }
  if (line.record && !StartRecordingJournal(line.record, error))
    std::fprintf(stderr, "corvalen: %s; the run goes on without it\n", error.c_str());

  // A render's operand is the animation it writes.
  const char* file = line.render ? nullptr : line.file;
  StartCatalogue start;
  start.dataFolders = DataFolders(ProgramFolder(), CORVALEN_DATA_FROM_PROGRAM, CORVALEN_DATA_DIR);
  if (file) {
    start.fileName = ExpandHome(file);
    start.named = true;
  } else {
    start.fallback = FindDataFile(start.fileName, start.dataFolders);
  }
  SetIntegerScaling(line.integerScaling);
  if (line.render ? !OpenRenderer(RenderRequestOf(line), error) : !OpenPlatform()) {
    std::fprintf(stderr, "corvalen: %s\n", line.render ? error.c_str() : NoPlatformMessage().c_str());
    return 1;
  }
  InitTextWindows();
  RunMainMenu(start);
  ClosePlatform();
  return 0;
}
