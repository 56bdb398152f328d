// The controlling terminal itself (/dev/tty, so that standard input and output
// may be redirected): raw mode and the alternate screen while the program
// runs, the signals that concern it, and standard error held back meanwhile.
#pragma once
#include <string_view>

// Opens /dev/tty and remembers its modes. False when the process has none.
bool OpenTerminalDevice();
int TerminalFd();

// Raw input (Ctrl-C and Ctrl-\ arrive as keys, Ctrl-Z still suspends), the
// alternate screen, no autowrap, the cursor hidden.
void TakeTerminal();
// Everything as it was before TakeTerminal; nothing when it is not taken.
// `lastWords` (lines ending in CR LF) are written to the shell's screen
// after the alternate screen is left, while the output is still raw.
void GiveTerminalBack(std::string_view lastWords = {});
bool TerminalTaken();
// Reads and drops what is still on its way from the keyboard, so that none of
// it reaches the shell after the program.
void DrainTerminalInput();

// Writes all of it (a terminal that went away makes this a no-op).
void WriteToTerminal(std::string_view bytes);
// False when the size cannot be had.
bool TerminalSize(int& columns, int& rows);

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

// While the screen is taken, standard error (when it is a terminal) goes to
// a hidden file; released, it is a terminal again and gets what was held.
void HoldStandardError();
void ReleaseStandardError();

// Gives the terminal back and closes it, for good.
void CloseTerminalDevice();
