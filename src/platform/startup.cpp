// Picking the backend at start-up.
#include "platform/startup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/png_module.h"
#include "platform/program_environment.h"
#include "platform/program_modules.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_module.h"

namespace {

// A controlling terminal, whatever standard input and output are redirected
// to, or without one standard input and output on a terminal.
bool HasTerminal() { return TerminalAvailable(); }

// The window module, found where program modules are. A module that cannot be
// loaded (its libraries are not installed, its file is damaged) leaves the
// terminal.
Backend* OpenWindowModule() {
  std::string error;
  bool damaged = false;
  void* module = OpenProgramModule(CORVALEN_WINDOW_MODULE, error, damaged);
  if (!module) return nullptr;
  auto open = reinterpret_cast<Backend* (*)()>(dlsym(module, CORVALEN_WINDOW_MODULE_ENTRY));
  return open ? open() : nullptr;
}

}  // namespace

bool OpenPlatform() {
  Backend* backend = nullptr;
  // Without a display the window module is not even loaded: a terminal start
  // loads no window library.
  if (GraphicalDisplayNamed()) backend = OpenWindowModule();
  if (!backend && HasTerminal()) backend = OpenTerminalBackend();
  if (!backend) return false;
  SetBackend(backend);
  return true;
}

std::string NoPlatformMessage() {
  const char* term = std::getenv("TERM");
  if (HasTerminal() && term && std::strcmp(term, "dumb") == 0)
    return "needs a terminal or a graphical display, and this terminal is a dumb one (TERM=dumb) that cannot "
           "place text: run corvalen in a terminal emulator, or set TERM to the terminal's type";
  if (GraphicalDisplayNamed())
    return "needs a terminal or a graphical display: the window did not open on the display and there is no "
           "terminal; run corvalen from a terminal";
  return "needs a terminal or a graphical display, and has neither: run corvalen from a terminal (over ssh, "
         "with ssh -t) or on a desktop";
}

bool OpenRenderer(const RenderRequest& request, std::string& error) {
  bool damaged = false;
  void* module = OpenProgramModule(CORVALEN_PNG_MODULE, error, damaged);
  if (!module) return false;
  auto calls = reinterpret_cast<AnimationCallsEntry>(dlsym(module, CORVALEN_ANIMATION_ENTRY));
  if (!calls) {
    error = CORVALEN_PNG_MODULE " has no animation writer";
    return false;
  }
  return StartRender(request, *calls(), error);
}
