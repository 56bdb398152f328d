// The signals that concern the terminal's program: their handlers only record
// and wake the program's poll; a crash, and every other signal that ends the
// program, gives the terminal back first.
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal/held_stderr.h"
#include "platform/terminal/terminal_device.h"

namespace {

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t gotTerminate = 0, gotSuspend = 0, gotResize = 0, gotContinue = 0;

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

void OnSignal(int signal) {
  int savedErrno = errno;
  // clang-format off
  switch (signal) {
    case SIGINT: case SIGTERM: case SIGHUP: gotTerminate = 1; break;
    case SIGTSTP: gotSuspend = 1; break;
    case SIGWINCH: gotResize = 1; break;
    case SIGCONT: gotContinue = 1; break;
    default: break;
  }
  // clang-format on
  if (wakePipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe wakes the poll all the same
    (void)ignored;
  }
  errno = savedErrno;
}

// A crash: the terminal back as far as that is safe here, what standard error
// held out to it, then the signal again under the handler that was there
// before (the default action, or a sanitizer's report).
void OnCrash(int signal, siginfo_t* info, void*) {
  GiveTerminalBackAfterCrash();
  ReleaseStandardErrorAfterCrash();
  sigaction(signal, &previousActions[signal], nullptr);
  // A fault raised by the kernel comes back by itself when the faulting
  // instruction runs again; a signal that was sent must be sent again.
  if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

// Any other signal that ends the process: the terminal back, then the signal
// again under its default action. It stays blocked until this handler
// returns, and then ends the process with the status the signal gives.
void OnEndingSignal(int signal) {
  GiveTerminalBackAfterCrash();
  ReleaseStandardErrorAfterCrash();
  struct sigaction fallback {};
  sigemptyset(&fallback.sa_mask);
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void InstallEndingSignal(int signal) {
  // A signal the program was started with ignored (nohup, a shell's trap)
  // stays ignored, as the one who started it asked.
  if (sigaction(signal, nullptr, &previousActions[signal]) != 0) return;
  if (previousActions[signal].sa_handler == SIG_IGN) return;
  struct sigaction ending {};
  sigemptyset(&ending.sa_mask);
  ending.sa_handler = OnEndingSignal;
  sigaction(signal, &ending, nullptr);
}

}  // namespace

void InstallTerminalSignals() {
  if (signalsInstalled) return;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  for (int signal : HandledSignals) sigaction(signal, &action, &previousActions[signal]);
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
  for (int signal : CrashSignals) sigaction(signal, &crash, &previousActions[signal]);
  for (int signal : EndingSignals) InstallEndingSignal(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallEndingSignal(signal);
  signalsInstalled = true;
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWakeups() {
  if (wakePipe[0] < 0) return;
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {}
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
  struct sigaction ours {
  }, stop{};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  TakeTerminal();
}

void RemoveTerminalSignals() {
  if (!signalsInstalled) return;
  for (int signal : HandledSignals) sigaction(signal, &previousActions[signal], nullptr);
  for (int signal : CrashSignals) sigaction(signal, &previousActions[signal], nullptr);
  for (int signal : EndingSignals) sigaction(signal, &previousActions[signal], nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    sigaction(signal, &previousActions[signal], nullptr);
  signalsInstalled = false;
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
}
