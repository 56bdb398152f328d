// The terminal backend: the console shown in a text terminal through /dev/tty
// (or, without a controlling terminal, the one of standard input and output).
#pragma once
#include "platform/backend.h"

// A terminal to show the console in: a controlling one, or standard input and
// output on one terminal.
bool TerminalAvailable();

// The backend, or none when the process has no terminal (or one that cannot
// address its cursor, TERM=dumb).
Backend* OpenTerminalBackend();
