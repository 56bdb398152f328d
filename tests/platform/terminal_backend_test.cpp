// The terminal backend on a real pseudo-terminal: a child process whose
// controlling terminal is the pty reads keys through the backend, while the
// test types bytes into the pty with the timing a terminal has and reads what
// the program writes back.
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal/terminal_pictures.h"
#include "support/whole_file.h"

namespace {

using namespace std::chrono_literals;

struct Report {
  uint8_t code;
  int iterationsPerSecond;
  long maxResidentKb = 0;  // the child's peak so far, where it tells
  int steps = 0;           // the iterations it ran, where it tells
};

// The program in the child, in its own folder: a line of text, then every key
// read is reported with the speed then in force, until 'q' ('s' first saves
// the headless backend's picture as headless.png); then a line on standard
// error, the closing lines, the end.
// The child's own terminal, standard error on it, in its folder.
void BecomeTheTerminalsProgram(int slave, const std::string& folder) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDERR_FILENO);
  close(slave);
  if (chdir(folder.c_str()) != 0) _exit(5);
}

[[noreturn]] void RunChild(int slave, int reportFd, const std::string& folder) {
  BecomeTheTerminalsProgram(slave, folder);
  HeadlessStart();
  Backend* backend = OpenTerminalBackend();
  if (!backend) _exit(3);
  SetBackend(backend);
  SetTextAttribute(0x1e);
  WriteLine("Mass \x82\xF1 8.64");
  for (;;) {
    Report report{ReadKey(), IterationsPerSecond()};
    if (report.code == 's' && !HeadlessWritePng("headless.png")) _exit(6);
    if (write(reportFd, &report, sizeof report) != sizeof report) _exit(4);
    if (report.code == 'q') break;
  }
  std::fputs("a line held back\n", stderr);
  SetTextAttribute(0x07);
  ClearWindow();
  WriteLine("Program terminated.");
  WriteLine("End of line.");
  ClosePlatform();
  _exit(0);
}

class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) GTEST_SKIP() << "no pseudo-terminals here";
    char pattern[] = "/tmp/corvalen-pty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(master);
      close(pipeFds[0]);
      RunChildProgram(slave, pipeFds[1]);
    }
    close(slave);
    close(pipeFds[1]);
    reports = pipeFds[0];
  }

  virtual void RunChildProgram(int slave, int reportFd) { RunChild(slave, reportFd, folder.string()); }

  void TearDown() override {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (reports >= 0) close(reports);
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  // Reads what the program wrote to the terminal so far (the pty must be
  // read, or the program would block on a full buffer).
  void Collect(std::chrono::milliseconds forAtLeast = 0ms) {
    auto until = std::chrono::steady_clock::now() + forAtLeast;
    do {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) output.append(buffer, size_t(n));
      }
    } while (std::chrono::steady_clock::now() < until);
  }

  // Waits until the program has written the text (at most five seconds).
  bool AwaitOutput(const std::string& text) { return AwaitOutputAfter(text, 0) != std::string::npos; }
  // Where the program wrote the text at or after `from` of its output, once
  // it has; npos when it did not within `within`.
  size_t AwaitOutputAfter(const std::string& text, size_t from, std::chrono::seconds within = 5s) {
    auto until = std::chrono::steady_clock::now() + within;
    while (output.find(text, from) == std::string::npos && std::chrono::steady_clock::now() < until)
      Collect();
    return output.find(text, from);
  }

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = uint16_t(columns);
    size.ws_row = uint16_t(rows);
    ioctl(master, TIOCSWINSZ, &size);
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // The next key the program read, or code 255 after five seconds without one.
  Report NextKey() {
    auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
      Collect();
      pollfd p{reports, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        Report report{};
        if (read(reports, &report, sizeof report) == sizeof report) return report;
        break;
      }
    }
    return {255, 0};
  }

  int WaitForExit() {
    auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
      Collect();
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        child = -1;
        Collect(50ms);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }

  int master = -1, reports = -1;
  pid_t child = -1;
  std::string output;
  std::filesystem::path folder;  // the child's current directory
};

TEST_F(TerminalOnPty, KeysArriveWithTheirTiming) {
  // An arrow key whose bytes come a few milliseconds apart is still the arrow.
  // A loaded machine may hold the test up between the two writes for as long
  // as the program waits for the rest of a sequence (40 ms): such a try shows
  // nothing, so its keys are read up to a marker and it is made again.
  bool tried = false;
  for (int attempt = 0; attempt < 10 && !tried; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    Type("\x1b");
    std::this_thread::sleep_for(3ms);
    Type("[A");
    if (std::chrono::steady_clock::now() - start < 30ms) {
      EXPECT_EQ(NextKey().code, 0);
      EXPECT_EQ(NextKey().code, ScanUp);
      tried = true;
    } else {
      Type("#");
      for (uint8_t code = 0; code != '#';) {
        code = NextKey().code;
        ASSERT_NE(code, 255) << "the program read no more keys";
      }
    }
  }
  ASSERT_TRUE(tried) << "no try typed the arrow's bytes within 30 ms";
  // An ESC with nothing after it is Esc once the wait is over: the next key
  // is typed only when the program has read it.
  Type("\x1b");
  EXPECT_EQ(NextKey().code, KeyEsc);
  Type("x");
  Type("\x03");
  Type("\xc3\xa9");
  const uint8_t expected[] = {'x', 3, 0x82};
  for (uint8_t want : expected) EXPECT_EQ(NextKey().code, want) << "expected key " << int(want);
  // Ctrl+F12 doubles the speed and never reaches the program.
  Type("\x1b[24;5~a");
  Report after = NextKey();
  EXPECT_EQ(after.code, 'a');
  EXPECT_EQ(after.iterationsPerSecond, 120);
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
}

// Ctrl+F5 saves the headless backend's picture of the screen through the PNG
// module, under the next free name, and the title says which; the program never
// sees the key, and the title comes back while it waits for the next.
TEST_F(TerminalOnPty, CtrlF5SavesAScreenshotAndTheTitleNamesIt) {
  ASSERT_TRUE(AwaitOutput("\x1b]2;Corvalen\a"));
  Type("\x1b[15;5~");
  EXPECT_TRUE(AwaitOutput("\x1b]2;Corvalen - saved corvalen-001.png\a")) << output;
  Type("s");
  EXPECT_EQ(NextKey().code, 's');
  const std::string shot = ReadWholeFile(folder / "corvalen-001.png");
  EXPECT_EQ(shot.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(shot, ReadWholeFile(folder / "headless.png"));
  output.clear();
  Type("\x1b[15;5~");
  EXPECT_TRUE(AwaitOutput("\x1b]2;Corvalen - saved corvalen-002.png\a")) << output;
  output.clear();
  EXPECT_TRUE(AwaitOutput("\x1b]2;Corvalen\a")) << output;
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
}

// Ctrl+Alt+F5 starts an animation under the screenshots' next name, and the
// title says it records until Ctrl+Alt+F5 again completes the file.
TEST_F(TerminalOnPty, CtrlAltF5RecordsAnAnimationWhileTheTitleSaysSo) {
  ASSERT_TRUE(AwaitOutput("\x1b]2;Corvalen\a"));
  Type("\x1b[15;7~");
  EXPECT_TRUE(AwaitOutput("\x1b]2;Corvalen - recording corvalen-001.png\a")) << output;
  Type("\x1b[15;7~");
  EXPECT_TRUE(AwaitOutput("\x1b]2;Corvalen - saved corvalen-001.png (1 frame)\a")) << output;
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
  const std::string animation = ReadWholeFile(folder / "corvalen-001.png");
  EXPECT_EQ(animation.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(animation.substr(37, 4), "acTL");
}

TEST_F(TerminalOnPty, TerminalIsGivenBackWithTheClosingLinesAndTheHeldErrors) {
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
  size_t entered = output.find("\x1b[?1049h");
  size_t left = output.rfind("\x1b[?1049l");
  ASSERT_NE(entered, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(entered, left);
  std::string after = output.substr(left);
  // The pty turns each "\n" of the held line into "\r\n".
  size_t closing = after.find("Program terminated.\r\nEnd of line.\r\n");
  size_t held = after.find("a line held back\r\n");
  EXPECT_NE(closing, std::string::npos) << after;
  EXPECT_NE(held, std::string::npos) << after;
  EXPECT_LT(closing, held);
  EXPECT_EQ(output.substr(0, left).find("a line held back"), std::string::npos);
}

// Below 80x24 a notice asks for a larger terminal; 80x24 itself, the usual
// default of terminal emulators, shows the program again.
TEST_F(TerminalOnPty, SmallTerminalShowsANoticeUntilItIsEnlarged) {
  ASSERT_TRUE(AwaitOutput("\x1b[?1049h"));
  const unsigned short smallSizes[][2] = {{40, 10}, {79, 24}, {80, 23}};
  for (const auto& size : smallSizes) {
    output.clear();
    winsize small{};
    small.ws_col = size[0];
    small.ws_row = size[1];
    ioctl(master, TIOCSWINSZ, &small);  // the kernel sends SIGWINCH to the program
    const std::string shown = "This one is " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
    EXPECT_TRUE(AwaitOutput(shown)) << shown;
    EXPECT_NE(output.find("at least 80x24"), std::string::npos) << shown;
    output.clear();
    winsize enough{};
    enough.ws_col = 80;
    enough.ws_row = 24;
    ioctl(master, TIOCSWINSZ, &enough);
    EXPECT_TRUE(AwaitOutput("\x1b[2J")) << "no redraw at 80x24 after " << shown;
    // The notice would have come in the same write as the clearing.
    EXPECT_EQ(output.find("at least"), std::string::npos) << "the notice stayed at 80x24 after " << shown;
  }
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
}

// The signals that ask the program to end: kill and shutdown (SIGTERM), the
// terminal going away (SIGHUP), an interrupt sent from outside (SIGINT; typed,
// Ctrl-C is a key).
class TerminationSignal : public TerminalOnPty, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationSignal, EndsTheProgramAtItsNextWait) {
  ASSERT_TRUE(AwaitOutput("\x1b[?1049h"));
  kill(child, GetParam());
  // Without a termination handler the core gives the terminal back and exits 0.
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_NE(output.find("\x1b[?1049l"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM  ? "SIGTERM"
                                              : info.param == SIGHUP ? "SIGHUP"
                                                                     : "SIGINT");
                         });

// The child of a graphics test: its terminal, in graphics mode, drawn as
// CORVALEN_GRAPHICS says.
void StartGraphicsChild(int slave, const std::string& folder, const char* graphics) {
  BecomeTheTerminalsProgram(slave, folder);
  setenv("CORVALEN_GRAPHICS", graphics, 1);
  unsetenv("TMUX");
  HeadlessStart();
  Backend* backend = OpenTerminalBackend();
  if (!backend) _exit(3);
  SetBackend(backend);
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
}

// Reports the code with the speed, the iterations run and the peak memory.
void ReportFromGraphics(int reportFd, uint8_t code, int steps) {
  Report report{code, IterationsPerSecond()};
  report.steps = steps;
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) report.maxResidentKb = usage.ru_maxrss;
  if (write(reportFd, &report, sizeof report) != sizeof report) _exit(4);
}

// A simulation-like program: a dot moving at every poll, the keys reported.
[[noreturn]] void RunGraphicsChild(int slave, int reportFd, const std::string& folder, const char* graphics) {
  StartGraphicsChild(slave, folder, graphics);
  for (int step = 0;; ++step) {
    PutPixel(step % 600, 100, 0);
    PutPixel((step + 1) % 600, 100, 14);
    if (!KeyPressed()) continue;
    const uint8_t code = ReadKey();
    ReportFromGraphics(reportFd, code, step);
    if (code == 'q') break;
  }
  ClosePlatform();
  _exit(0);
}

class TerminalOnPtyInGraphics : public TerminalOnPty {
 protected:
  void RunChildProgram(int slave, int reportFd) override {
    RunGraphicsChild(slave, reportFd, folder.string(), "braille");
  }

  // Waits (at most five seconds) for a braille character with dots: the dot drawn.
  bool AwaitDots() {
    auto until = std::chrono::steady_clock::now() + 5s;
    auto found = [&] {
      for (char second : {'\xa0', '\xa1', '\xa2', '\xa3'})
        if (output.find(std::string("\xe2") + second) != std::string::npos) return true;
      return false;
    };
    while (!found() && std::chrono::steady_clock::now() < until) Collect();
    return found();
  }
};

// A terminal resized to 10000x10000 during the simulation and back: nothing
// beyond what the picture can show is built or written, a frame made for the
// huge screen and not yet written is dropped at the resize back, and then the
// picture moves again and keys are read at once. The checks count bytes and
// memory, not time: the deadlines are only for a program that never answers.
TEST_F(TerminalOnPtyInGraphics, AHugeTerminalCostsNoMoreThanTheLargestPicture) {
  ASSERT_TRUE(AwaitDots());
  const size_t before = output.size();
  Resize(10000, 10000);
  // The screen cleared for the new size: the program has seen it and made its
  // frame for it (the clear and the frame go out together).
  const size_t huge = AwaitOutputAfter("\x1b[2J", before, 60s);
  ASSERT_NE(huge, std::string::npos);
  Resize(80, 25);
  const size_t back = AwaitOutputAfter("\x1b[2J", huge + 1, 60s);
  ASSERT_NE(back, std::string::npos) << "no redraw after the resize back";
  // The largest picture of dots is 320x120 cells of 3 bytes and a few styles.
  EXPECT_LT(back - huge, size_t(2'000'000)) << "written for the huge screen";
  output.erase(0, back + 1);
  EXPECT_TRUE(AwaitDots()) << "the picture at the old size";
  output.clear();
  EXPECT_TRUE(AwaitDots()) << "the dot moving on";
  Type("q");
  const Report report = NextKey();
  EXPECT_EQ(report.code, 'q');
  // Two grids of a 10000x10000 screen would be more than a gigabyte.
  EXPECT_LT(report.maxResidentKb, 512L * 1024) << "kB at the most";
  EXPECT_EQ(WaitForExit(), 0);
}

// The same program drawing kitty images (in the cell size taken when the
// terminal tells none).
class TerminalOnPtyWithImages : public TerminalOnPty {
 protected:
  void RunChildProgram(int slave, int reportFd) override {
    RunGraphicsChild(slave, reportFd, folder.string(), "kitty");
  }
  // Where the image next goes up whole at or after `from`.
  size_t AwaitImageAfter(size_t from) { return AwaitOutputAfter("\x1b_Ga=T,", from); }
};

const std::string LeaveAlternateScreen = "\x1b[?1049l";

// Ctrl+Z gives the shell the terminal without the image; back, the program
// puts the image up whole again. (The child's process group has no shell, so
// the stop itself is not carried out: the program goes on at once.)
TEST_F(TerminalOnPtyWithImages, CtrlZTakesTheImageAwayAndBackPutsItUpAgain) {
  ASSERT_NE(AwaitImageAfter(0), std::string::npos);
  const size_t before = output.size();
  kill(child, SIGTSTP);
  const size_t left = AwaitOutputAfter(LeaveAlternateScreen, before);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(output.find(KittyDelete(KittyImageId), before), left) << "the image left on the shell's screen";
  EXPECT_NE(AwaitImageAfter(left), std::string::npos) << "no image after the suspension";
  Type("q");
  EXPECT_EQ(NextKey().code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
}

// However the program ends, the image goes before the terminal is given back.
struct Ending {
  const char* name;
  int signal;  // 0: the program's own end ('q')
  int status;
};
class ImageEnding : public TerminalOnPtyWithImages, public ::testing::WithParamInterface<Ending> {};

TEST_P(ImageEnding, TakesTheImageAwayFirst) {
  const size_t shown = AwaitImageAfter(0);
  ASSERT_NE(shown, std::string::npos);
  if (GetParam().signal != 0) {
    kill(child, GetParam().signal);
  } else {
    Type("q");
    ASSERT_EQ(NextKey().code, 'q');
  }
  EXPECT_EQ(WaitForExit(), GetParam().status);
  const size_t left = output.rfind(LeaveAlternateScreen);
  ASSERT_NE(left, std::string::npos);
  ASSERT_GT(left, shown);
  const size_t deleted = output.rfind(KittyDelete(KittyImageId), left);
  EXPECT_TRUE(deleted != std::string::npos && deleted > shown) << "no removal after the image went up";
}

INSTANTIATE_TEST_SUITE_P(Endings, ImageEnding,
                         ::testing::Values(Ending{"Quit", 0, 0}, Ending{"SIGTERM", SIGTERM, 0},
                                           Ending{"SIGHUP", SIGHUP, 0},
                                           Ending{"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
                                           // A crash (the sanitizers take SIGSEGV for their own).
                                           Ending{"SIGABRT", SIGABRT, 128 + SIGABRT}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

// A program whose every frame differs everywhere: sixel images of noise, each
// hundreds of kilobytes; each key reported with the iterations run so far,
// and every 30th iteration reported as the code '.'.
[[noreturn]] void RunNoisyChild(int slave, int reportFd, const std::string& folder) {
  StartGraphicsChild(slave, folder, "sixel");
  uint32_t noise = 1;
  for (int steps = 1;; ++steps) {
    for (int y = 0; y < 480; y += 2) {
      for (int x = 0; x < 640; ++x) {
        noise = noise * 1664525u + 1013904223u;
        PutPixel(x, y, uint16_t(noise >> 28));
      }
    }
    if (steps % 30 == 0) ReportFromGraphics(reportFd, '.', steps);
    if (!KeyPressed()) continue;
    const uint8_t code = ReadKey();
    ReportFromGraphics(reportFd, code, steps);
    if (code == 'q') break;
  }
  ClosePlatform();
  _exit(0);
}

class TerminalOnPtyBackedUp : public TerminalOnPty {
 protected:
  void RunChildProgram(int slave, int reportFd) override { RunNoisyChild(slave, reportFd, folder.string()); }

  // The next report of the program, reading what it writes meanwhile, or not
  // (`reading` false: its output backs up); code 255 after five seconds without one.
  Report NextReport(bool reading) {
    if (reading) return NextKey();
    pollfd p{reports, POLLIN, 0};
    Report report{255, 0};
    if (poll(&p, 1, 5000) <= 0 || read(reports, &report, sizeof report) != sizeof report) return {255, 0};
    return report;
  }
  // Runs the program on for `steps` iterations, then types a key: its report.
  Report RunOn(int steps, bool reading) {
    Report beat = NextReport(reading);
    const int until = beat.steps + steps;
    while (beat.code == '.' && beat.steps < until) beat = NextReport(reading);
    if (beat.code != '.') return beat;
    Type("k");
    do beat = NextReport(reading);
    while (beat.code == '.');
    return beat;
  }
};

// While the terminal takes nothing (a stalled link), the program goes on and
// reads its keys, and the frames due meanwhile are skipped, not queued: three
// seconds of them would be some ninety frames of noise, tens of megabytes.
TEST_F(TerminalOnPtyBackedUp, FramesAreSkippedNotQueuedWhileTheTerminalTakesNone) {
  ASSERT_TRUE(AwaitOutput("\x1bP0;1;0q"));
  const Report reading = RunOn(30, true);
  ASSERT_EQ(reading.code, 'k');
  const Report stalled = RunOn(180, false);
  ASSERT_EQ(stalled.code, 'k') << "the program stopped while its output was backed up";
  EXPECT_LT(stalled.maxResidentKb - reading.maxResidentKb, 8 * 1024) << "kB more at the most";
  Type("q");
  Report end;
  do end = NextKey();
  while (end.code == '.');
  EXPECT_EQ(end.code, 'q');
  EXPECT_EQ(WaitForExit(), 0);
}

}  // namespace
