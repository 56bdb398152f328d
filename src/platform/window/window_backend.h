// The window backend: the console as a PC screen in a desktop window (SDL2).
#pragma once
#include "platform/backend.h"

// The backend, or none when no graphical display is there or the window fails.
Backend* OpenWindowBackend();
