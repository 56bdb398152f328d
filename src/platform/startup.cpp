// Picking the backend at start-up.
#include "platform/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"

namespace {

// A controlling terminal, whatever standard input and output are redirected to.
bool HasTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

bool OpenPlatform() {
  // The window gives none without a graphical display.
  Backend* backend = OpenWindowBackend();
  if (!backend && HasTerminal()) backend = OpenTerminalBackend();
  if (!backend) return false;
  SetBackend(backend);
  return true;
}
