// Kept apart: term.h defines macros (columns, lines, colors...) that would
// clash with ordinary names elsewhere.
#include "platform/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

TerminalCapabilities QueryTerminalCapabilities(int fd) {
  TerminalCapabilities caps;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) {
    caps.usable = false;
    return caps;
  }
  caps.linuxConsole = term && std::strncmp(term, "linux", 5) == 0;
  int error = 0;
  // An unknown terminal is taken to be ANSI with 8 + 8 colours, as nearly all are.
  if (setupterm(nullptr, fd, &error) == OK) {
    int colours = tigetnum(const_cast<char*>("colors"));
    const char* blinkCap = tigetstr(const_cast<char*>("blink"));
    caps.blink = blinkCap != nullptr && blinkCap != reinterpret_cast<const char*>(-1);
    // Bright colours (SGR 90-97) work even where terminfo claims 8 (screen, xterm).
    if (colours >= 256) caps.colourMode = ColourMode::Palette256;
    else if (colours < 8) caps.colourMode = ColourMode::Monochrome;
    del_curterm(set_curterm(nullptr));
  }
  // NO_COLOR, set and not empty, asks every program for no colour at all: the
  // monochrome look, whose highlights are reverse video.
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) caps.colourMode = ColourMode::Monochrome;
  const char* colourTerm = std::getenv("COLORTERM");
  if (caps.colourMode != ColourMode::Monochrome && colourTerm &&
      (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0)) {
    caps.colourMode = ColourMode::TrueColour;
  }
  return caps;
}

CellCharacterSet CellCharacterSetOf(const char* codeset) {
  if (!codeset || !*codeset) return CellCharacterSet::Utf8;
  std::string name;
  for (const char* c = codeset; *c; ++c)
    if (*c != '-' && *c != '_') name += char(std::tolower(static_cast<unsigned char>(*c)));
  if (name == "utf8" || name == "ansix3.41968" || name == "ascii" || name == "usascii")
    return CellCharacterSet::Utf8;
  if (name == "iso88591" || name == "latin1") return CellCharacterSet::Latin1;
  if (name == "iso885915" || name == "latin9") return CellCharacterSet::Latin9;
  return CellCharacterSet::Ascii;
}
