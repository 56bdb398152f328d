// For the benchmarks that run the terminal in a child process on a
// pseudo-terminal, with a pipe back to the benchmark.
#pragma once
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

struct PtyChild {
  pid_t pid = -1;
  int master = -1;  // the terminal's side: what the child writes, read here
  int pipe = -1;    // what the child sends back
};

// Forks a child whose controlling terminal and standard streams are a new
// pseudo-terminal of `size`, in a session of its own; it runs run(writeFd)
// and never returns. False when there is no pseudo-terminal or pipe.
template <typename Run>
bool StartPtyChild(winsize size, Run run, PtyChild& child) {
  int slave = -1, fds[2];
  if (openpty(&child.master, &slave, nullptr, nullptr, &size) != 0) return false;
  if (::pipe(fds) != 0) return false;
  child.pid = fork();
  if (child.pid == 0) {
    close(child.master);
    close(fds[0]);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(slave);
    run(fds[1]);
  }
  close(slave);
  close(fds[1]);
  child.pipe = fds[0];
  return child.pid > 0;
}

inline void StopPtyChild(PtyChild& child) {
  close(child.pipe);
  if (child.pid > 0) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
  }
  close(child.master);
  child = {};
}
