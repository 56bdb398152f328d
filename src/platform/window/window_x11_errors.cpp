// SDL wakes its own event wait with a client message that it sends to the
// window over a second X connection whenever an event arrives during the wait
// (a key, for instance). The two connections are not ordered against each
// other: on a loaded machine the server can take the window's destruction from
// the first connection before the wake-up from the second, and answer the
// wake-up with BadWindow. The error surfaces on the second connection when SDL
// closes it at the end, and Xlib's default handler prints it and exits with
// status 1, so a tidy Quit became a failure. SDL saves whatever handler is
// installed when its video starts and restores it before closing its
// connections; installing this one first keeps it in force to the end.
//
// libX11 is loaded here the way SDL loads it (by name, at run time), so the
// window module gains no link dependency and a machine without X is unaffected.
#include "platform/window/window_x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousHandler = nullptr;

int FilterLateWakeUp(Display* display, XErrorEvent* error) {
  // The message was only ever a wake-up for a wait that is over: the window it
  // was meant for is gone, and so is the need.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void GuardAgainstLateWakeUpErrors() {
  static bool installed = false;
  if (installed) return;
  // Kept loaded for good: SDL unloads its own reference at the end, and the
  // handler must outlive that.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
  if (!library) return;
  auto* set = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
  if (!set) return;
  previousHandler = set(FilterLateWakeUp);
  installed = true;
}
