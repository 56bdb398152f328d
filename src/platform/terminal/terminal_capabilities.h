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

// How cells go to the terminal in a locale of this character set
// (nl_langinfo(CODESET)): as UTF-8 for UTF-8 and for the C/POSIX locale (which
// names no character set of its own, and terminals today are UTF-8); as
// Latin-1 or Latin-9 bytes for ISO-8859-1 and -15; ASCII for any other.
CellCharacterSet CellCharacterSetOf(const char* codeset);
