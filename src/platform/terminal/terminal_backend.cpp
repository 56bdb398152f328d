#include "platform/terminal/terminal_backend.h"

Backend* OpenTerminalBackend() { return nullptr; }
