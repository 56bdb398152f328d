// The controlling terminal itself (/dev/tty, so that standard input and output
// may be redirected), or without one the terminal that standard input and
// output are on: raw mode and the alternate screen while the program runs (terminal_signals.h has the signals
// that concern it, held_stderr.h standard error held back meanwhile).
#pragma once
#include <cstddef>
#include <string_view>

// Opens /dev/tty, else the terminal of standard input and output, and
// remembers its modes. False when the process has neither.
bool OpenTerminalDevice();
// A controlling terminal, or standard input and output on one terminal.
bool TerminalDeviceAvailable();
int TerminalFd();

// Raw input (Ctrl-C and Ctrl-\ arrive as keys, Ctrl-Z still suspends), the
// alternate screen, no autowrap, the cursor hidden.
void TakeTerminal();
// Everything as it was before TakeTerminal; nothing when it is not taken.
// `lastWords` (lines ending in CR LF) are written to the shell's screen
// after the alternate screen is left, while the output is still raw.
void GiveTerminalBack(std::string_view lastWords = {});
bool TerminalTaken();
// Bytes written first on every way out, the crash handler's too: what ends a
// picture cut short and removes the pictures shown (at most 127 bytes).
void SetLeavePreamble(std::string_view bytes);
// Reads and drops what is still on its way from the keyboard, so that none of
// it reaches the shell after the program.
void DrainTerminalInput();

// Writes all of it (a terminal that went away makes this a no-op).
void WriteToTerminal(std::string_view bytes);
// False when the size cannot be had.
bool TerminalSize(int& columns, int& rows);

// For the crash handler (async-signal-safe): the modes and the shell's screen
// back, if the terminal is taken.
void GiveTerminalBackAfterCrash();
// Writes all of it to the descriptor, async-signal-safe; gives up on an error.
void WriteFully(int fd, const char* bytes, size_t length);

// Gives the terminal back and closes it, for good.
void CloseTerminalDevice();
