#include "platform/window/window_backend.h"

Backend* OpenWindowBackend() { return nullptr; }
