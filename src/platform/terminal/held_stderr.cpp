// Standard error held back in a hidden file while the terminal's screen is
// taken, so that messages do not scribble over the console.
#include "platform/terminal/held_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal/terminal_device.h"

namespace {

int savedStderr = -1, heldStderr = -1;

// Async-signal-safe: only write, lseek and read.
void CopyHeldStandardError(int to) {
  if (heldStderr < 0) return;
  if (lseek(heldStderr, 0, SEEK_SET) < 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(heldStderr, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteFully(to, buffer, size_t(n));
  }
}

}  // namespace

void HoldStandardError() {
  if (savedStderr >= 0 || !isatty(STDERR_FILENO)) return;
  char path[] = "/tmp/corvalen-stderr-XXXXXX";
  int held = mkostemp(path, O_CLOEXEC);
  if (held < 0) return;
  unlink(path);
  std::fflush(stderr);
  int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved < 0 || dup2(held, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(held);
    return;
  }
  savedStderr = saved;
  heldStderr = held;
}

void ReleaseStandardError() {
  if (savedStderr < 0) return;
  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  savedStderr = -1;
  CopyHeldStandardError(STDERR_FILENO);
  close(heldStderr);
  heldStderr = -1;
}

void ReleaseStandardErrorAfterCrash() {
  if (savedStderr < 0) return;
  dup2(savedStderr, STDERR_FILENO);
  CopyHeldStandardError(STDERR_FILENO);
}
