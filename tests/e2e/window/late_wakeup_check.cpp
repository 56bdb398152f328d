// The X error of a wake-up message that reaches the server after its window
// is gone, made on purpose: a second connection sends a client message to a
// destroyed window and is closed, which is where Xlib reports the error. With
// the window's guard in place the process lives on; any other X error still
// reaches Xlib's default handler, which ends the process with status 1.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/window/window_x11_errors.h"

namespace {

// A window made and destroyed on one connection; its id stays what a late
// message on another connection would name.
Window GoneWindow(Display* display) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

void SendWakeUp(Window window) {
  Display* second = XOpenDisplay(nullptr);
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = window;
  message.format = 8;
  XSendEvent(second, window, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
  XFlush(second);
  XCloseDisplay(second);
}

}  // namespace

int main() {
  GuardAgainstLateWakeUpErrors();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::puts("FAIL: no X display");
    return 1;
  }
  const Window gone = GoneWindow(display);
  SendWakeUp(gone);

  // Another request on a window that is gone is a real fault and stays fatal.
  const pid_t child = fork();
  if (child == 0) {
    Display* own = XOpenDisplay(nullptr);
    XMapWindow(own, gone);
    XSync(own, False);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
    std::puts("FAIL: a BadWindow from another request did not end the process with status 1");
    return 1;
  }
  XCloseDisplay(display);
  std::puts("PASS: a late wake-up's BadWindow is ignored, other X errors stay fatal");
  return 0;
}
