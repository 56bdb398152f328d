// The window backend as a module of its own, which the program loads only when
// a graphical display is there: a terminal start, --version and --help never
// load the window library or the dozens it brings, and the program runs on a
// machine without them. The module links none of the console core; its calls
// reach the one core of the program, which exports it.
#include "platform/window/window_module.h"
#include "platform/window/window_backend.h"

extern "C" Backend* CorvalenOpenWindowModule() { return OpenWindowBackend(); }
