#include "platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ttyFd = -1;
termios savedModes{};
// Read by the crash handler, hence sig_atomic_t.
volatile sig_atomic_t taken = 0;
bool terminalGone = false;

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t gotTerminate = 0, gotSuspend = 0, gotResize = 0, gotContinue = 0;

int savedStderr = -1, heldStderr = -1;

// The alternate screen (the shell's screen comes back untouched), the title
// saved on the terminal's stack, no autowrap (so the last column of the last
// row can be written without scrolling), no cursor, a blank screen.
constexpr char EnterSequence[] = "\x1b[?1049h\x1b[22;0t\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
constexpr char LeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process (SIGXFSZ is ignored
// by the program, so that a write fails instead). Each gives the terminal back
// and then ends the process as it would have; the real-time signals, which end
// it too, are added where they are installed.
constexpr int EndingSignals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,   SIGXCPU, SIGVTALRM,
                                 SIGPROF, SIGSYS,  SIGTRAP, SIGIO,   SIGSTKFLT, SIGPWR};
struct sigaction previousActions[NSIG];
bool signalsInstalled = false;

void WriteRaw(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= size_t(n);
  }
}

// Async-signal-safe: only write, lseek and read.
void CopyHeldStandardError(int to) {
  if (heldStderr < 0) return;
  if (lseek(heldStderr, 0, SEEK_SET) < 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(heldStderr, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteRaw(to, buffer, size_t(n));
  }
}

void OnSignal(int signal) {
  int savedErrno = errno;
  switch (signal) {
    case SIGINT: case SIGTERM: case SIGHUP: gotTerminate = 1; break;
    case SIGTSTP: gotSuspend = 1; break;
    case SIGWINCH: gotResize = 1; break;
    case SIGCONT: gotContinue = 1; break;
    default: break;
  }
  if (wakePipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe wakes the poll all the same
    (void)ignored;
  }
  errno = savedErrno;
}

// The terminal back as far as that is safe in a signal handler, and what
// standard error held out to it.
void GiveBackInHandler() {
  if (taken && ttyFd >= 0) {
    WriteRaw(ttyFd, LeaveSequence, sizeof LeaveSequence - 1);
    tcsetattr(ttyFd, TCSANOW, &savedModes);
    taken = 0;
  }
  if (savedStderr >= 0) {
    dup2(savedStderr, STDERR_FILENO);
    CopyHeldStandardError(STDERR_FILENO);
  }
}

// A crash: the terminal back, then the signal again under the handler that
// was there before (the default action, or a sanitizer's report).
void OnCrash(int signal, siginfo_t* info, void*) {
  GiveBackInHandler();
  sigaction(signal, &previousActions[signal], nullptr);
  // A fault raised by the kernel comes back by itself when the faulting
  // instruction runs again; a signal that was sent must be sent again.
  if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

// Any other signal that ends the process: the terminal back, then the signal
// again under its default action. It stays blocked until this handler
// returns, and then ends the process with the status the signal gives.
void OnEndingSignal(int signal) {
  GiveBackInHandler();
  struct sigaction fallback{};
  sigemptyset(&fallback.sa_mask);
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

termios RawModes() {
  termios raw = savedModes;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  // Signals stay on for Ctrl-Z, but Ctrl-C and Ctrl-\ are keys of the program.
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

bool OpenTerminalDevice() {
  if (ttyFd >= 0) return true;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (!isatty(fd) || tcgetattr(fd, &savedModes) != 0) {
    close(fd);
    return false;
  }
  ttyFd = fd;
  terminalGone = false;
  return true;
}

int TerminalFd() { return ttyFd; }

void TakeTerminal() {
  if (ttyFd < 0) return;
  termios raw = RawModes();
  // TCSADRAIN, not TCSAFLUSH: keys typed before the program was ready stay.
  tcsetattr(ttyFd, TCSADRAIN, &raw);
  if (!taken) WriteToTerminal(EnterSequence);
  taken = 1;
}

void GiveTerminalBack(std::string_view lastWords) {
  if (ttyFd < 0 || !taken) return;
  WriteToTerminal(LeaveSequence);
  WriteToTerminal(lastWords);
  tcsetattr(ttyFd, TCSADRAIN, &savedModes);
  taken = 0;
}

bool TerminalTaken() { return taken != 0; }

void DrainTerminalInput() {
  if (ttyFd < 0) return;
  char buffer[256];
  // The rest of a key's sequence arrives within a few milliseconds; give up
  // after a quarter second of a stream that does not stop.
  for (int round = 0; round < 12; ++round) {
    pollfd p{ttyFd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) break;
    if (read(ttyFd, buffer, sizeof buffer) <= 0) break;
  }
  tcflush(ttyFd, TCIFLUSH);
}

void WriteToTerminal(std::string_view bytes) {
  if (ttyFd < 0 || terminalGone) return;
  const char* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    ssize_t n = write(ttyFd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{ttyFd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) {
      terminalGone = true;  // hung up: nothing shows any more
      return;
    }
    data += n;
    length -= size_t(n);
  }
}

bool TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ttyFd < 0 || ioctl(ttyFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void InstallTerminalSignals() {
  if (signalsInstalled) return;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action{};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  for (int signal : HandledSignals) sigaction(signal, &action, &previousActions[signal]);
  struct sigaction crash{};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
  for (int signal : CrashSignals) sigaction(signal, &crash, &previousActions[signal]);
  struct sigaction ending{};
  sigemptyset(&ending.sa_mask);
  ending.sa_handler = OnEndingSignal;
  auto installEnding = [&](int signal) {
    // A signal the program was started with ignored (nohup, a shell's trap)
    // stays ignored, as the one who started it asked.
    if (sigaction(signal, nullptr, &previousActions[signal]) != 0) return;
    if (previousActions[signal].sa_handler == SIG_IGN) return;
    sigaction(signal, &ending, nullptr);
  };
  for (int signal : EndingSignals) installEnding(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) installEnding(signal);
  signalsInstalled = true;
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWakeups() {
  if (wakePipe[0] < 0) return;
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

TerminalSignals TakeTerminalSignals() {
  // Each flag is cleared right after it is read; a second signal of the same
  // kind in between would mean the same anyway.
  auto take = [](volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
  };
  TerminalSignals signals;
  signals.terminate = take(gotTerminate);
  signals.suspend = take(gotSuspend);
  signals.resized = take(gotResize);
  signals.continued = take(gotContinue);
  return signals;
}

void SuspendProcess() {
  GiveTerminalBack();
  // Stopped with the default action; our handler again once continued.
  struct sigaction ours{}, stop{};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  TakeTerminal();
}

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

void CloseTerminalDevice() {
  GiveTerminalBack();
  if (signalsInstalled) {
    for (int signal : HandledSignals) sigaction(signal, &previousActions[signal], nullptr);
    for (int signal : CrashSignals) sigaction(signal, &previousActions[signal], nullptr);
    for (int signal : EndingSignals) sigaction(signal, &previousActions[signal], nullptr);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &previousActions[signal], nullptr);
    signalsInstalled = false;
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
  }
  if (ttyFd >= 0) close(ttyFd);
  ttyFd = -1;
}
