#include "platform/terminal/tmux_pane.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// The next word of `text` from `at` as a number; false for anything else.
bool NextNumber(std::string_view text, size_t& at, int& number) {
  while (at < text.size() && text[at] == ' ') ++at;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + at, end, number);
  if (error != std::errc() || number < 0 || (stop != end && *stop != ' ')) return false;
  at = size_t(stop - text.data());
  return true;
}

std::string_view NextWord(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t start = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(start, at - start);
}

}  // namespace

bool ReadTmuxPanePlace(std::string_view answer, int& column, int& row) {
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.remove_suffix(1);
  size_t at = 0;
  int left = 0, top = 0, windowWidth = 0, windowHeight = 0, clientWidth = 0, clientHeight = 0;
  if (!NextNumber(answer, at, left) || !NextNumber(answer, at, top)) return false;
  const std::string_view status = NextWord(answer, at);
  int statusLines = 0;
  if (status == "on") {
    statusLines = 1;
  } else if (status != "off") {
    size_t statusAt = 0;
    if (!NextNumber(status, statusAt, statusLines) || statusAt != status.size()) return false;
  }
  const std::string_view position = NextWord(answer, at);
  if (position != "top" && position != "bottom") return false;
  if (!NextNumber(answer, at, windowWidth) || !NextNumber(answer, at, windowHeight) ||
      !NextNumber(answer, at, clientWidth) || !NextNumber(answer, at, clientHeight))
    return false;
  if (!NextWord(answer, at).empty()) return false;
  // A window wider or taller than the client's room is shown panned.
  if (windowWidth > clientWidth || windowHeight > clientHeight - statusLines) return false;
  column = left;
  row = top + (position == "top" ? statusLines : 0);
  return true;
}

bool AskTmuxPanePlace(int& column, int& row) {
  const char* pane = std::getenv("TMUX_PANE");
  if (!std::getenv("TMUX") || !pane || !*pane) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The command runs with no signal blocked and the defaults of all, whatever
  // the program's own handlers are.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The pane's id is one argument of its own: nothing in it is read by a shell.
  const char* argv[] = {"tmux", "display-message", "-p", "-t", pane, TmuxPanePlaceFormat, nullptr};
  pid_t child = -1;
  const int failed =
      posix_spawnp(&child, "tmux", &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(fds[1]);
  std::string answer;
  if (!failed) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fds[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
      char buffer[256];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0 || answer.size() > 1024) break;
      answer.append(buffer, size_t(n));
    }
    kill(child, SIGKILL);  // gone already, unless it hung
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  }
  close(fds[0]);
  return !failed && ReadTmuxPanePlace(answer, column, row);
}
