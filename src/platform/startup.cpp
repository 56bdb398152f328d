// Picking the backend at start-up.
#include "platform/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// A controlling terminal, whatever standard input and output are redirected to.
bool HasTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

bool OpenPlatform() {
  Backend* backend = nullptr;
  // The window library starts even without a display (it has an offscreen
  // driver), so the display's presence is checked first.
  if (HasDisplay()) backend = OpenWindowBackend();
  if (!backend && HasTerminal()) backend = OpenTerminalBackend();
  if (!backend) return false;
  SetBackend(backend);
  return true;
}
