// How fast the program starts: `corvalen --version` beside /bin/true (the
// cost of starting any process), and the terminal start in a pseudo-terminal
// up to the full title screen. The program is the corvalen beside this
// benchmark's folder (build/corvalen), or the one named by CORVALEN_PROGRAM.
//   ./build/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/installed_files.h"

extern char** environ;

namespace {

std::string Program() {
  if (const char* named = std::getenv("CORVALEN_PROGRAM")) return named;
  return ProgramFolder() + "/../corvalen";
}

// Runs the command to its end with its output thrown away; false when it
// could not be run or failed.
bool RunToEnd(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_TrueProcess(benchmark::State& state) {
  for (auto _ : state)
    if (!RunToEnd({"/bin/true"})) state.SkipWithError("/bin/true failed");
}
BENCHMARK(BM_TrueProcess)->Unit(benchmark::kMillisecond);

void BM_VersionProcess(benchmark::State& state) {
  const std::string program = Program();
  for (auto _ : state)
    if (!RunToEnd({program, "--version"})) state.SkipWithError("corvalen --version failed");
}
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond);

// From the start of the process in an 80x25 pseudo-terminal, with no display,
// to the last menu item of the title screen on the terminal; then the program
// is ended with SIGTERM (which it takes as "Quit") outside the timing.
void BM_TerminalTitleScreen(benchmark::State& state) {
  const std::string program = Program();
  for (auto _ : state) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TERM", "xterm-256color", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child < 0) {
      state.SkipWithError("no pseudo-terminal");
      break;
    }
    std::string seen;
    bool shown = false;
    const auto deadline = start + std::chrono::seconds(10);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, size_t(n));
      shown = seen.find("Quit") != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    kill(child, SIGTERM);
    // Drain what the program writes while it ends, so that it never blocks.
    for (;;) {
      char buffer[4096];
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 2000) <= 0 || read(master, buffer, sizeof buffer) <= 0) break;
    }
    waitpid(child, nullptr, 0);
    close(master);
    if (!shown) {
      state.SkipWithError("the title screen never showed");
      break;
    }
  }
}
BENCHMARK(BM_TerminalTitleScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
