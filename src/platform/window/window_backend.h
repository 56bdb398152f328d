// The window backend: the console as a PC screen in a desktop window (SDL2).
#pragma once
#include "platform/backend.h"
#include "platform/screen_render.h"

#include <string>

// The backend, or none when no graphical display is there or the window fails.
// It lives until the program ends (Shutdown closes the window; it is never
// deleted).
Backend* OpenWindowBackend();

// For tests and benchmarks: the same window on whatever video driver SDL picks
// (the offscreen and dummy ones included), its drawable area the given size.
Backend* OpenWindowBackendForTesting(int width, int height);
// What the window shows now, letterbox included, read back from its renderer.
// Empty when no window is open.
RgbImage ReadWindowPicture();
std::string WindowTitle();
