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

// Whether cells go to the terminal as UTF-8 in a locale of this character set
// (nl_langinfo(CODESET)): yes for UTF-8 and for the C/POSIX locale (which
// names no character set of its own, and terminals today are UTF-8); no for
// the others (ISO-8859-1 and the like), which get ASCII stand-ins.
bool CharacterSetTakesUtf8(const char* codeset);
