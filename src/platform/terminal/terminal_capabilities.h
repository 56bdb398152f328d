// What the terminal in use can show, from its terminfo entry and the
// environment that describes it (TERM, COLORTERM) or the user's wish (NO_COLOR).
#pragma once
#include "platform/terminal/terminal_cells.h"

struct TerminalCapabilities {
  bool usable = true;  // false for a terminal without cursor addressing (TERM=dumb)
  ColourMode colourMode = ColourMode::Ansi16;
  bool blink = true;
  bool linuxConsole = false;  // its fonts lack braille and it has no title
};

TerminalCapabilities QueryTerminalCapabilities(int fd);
