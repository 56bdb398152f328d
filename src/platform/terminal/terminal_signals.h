// The signals that concern the terminal's program: the end asked for, Ctrl-Z,
// a new size, a continue; and a crash, which gives the terminal back first.
#pragma once

// The signal handlers only record; these are what the program's next wait
// learns. The wake descriptor becomes readable when a signal arrives, so a
// poll on it and the terminal cannot miss one.
struct TerminalSignals {
  bool terminate = false;  // SIGINT, SIGTERM, SIGHUP
  bool suspend = false;    // SIGTSTP (Ctrl-Z)
  bool resized = false;    // SIGWINCH
  bool continued = false;  // SIGCONT
};
void InstallTerminalSignals();
int SignalWakeFd();
// Empties the wake descriptor; to be called before TakeTerminalSignals, so
// that a signal coming in between wakes the next poll.
void DrainSignalWakeups();
TerminalSignals TakeTerminalSignals();
// Gives the terminal back, stops the process, and takes the terminal again
// when the shell continues it.
void SuspendProcess();

// Puts the handlers that were there before back, and closes the wake descriptor.
void RemoveTerminalSignals();
