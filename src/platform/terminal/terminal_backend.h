// The terminal backend: the console shown in a text terminal through /dev/tty.
#pragma once
#include "platform/backend.h"

// The backend, or none when the process has no terminal (or one that cannot
// address its cursor, TERM=dumb).
Backend* OpenTerminalBackend();
