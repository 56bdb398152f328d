// What the terminal backend takes the terminal to be able to show, from TERM,
// COLORTERM and NO_COLOR.
#include "platform/terminal/terminal_capabilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Sets or unsets (nullptr) an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old, hadValue = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedVariable() {
    if (hadValue) setenv(name, saved.c_str(), 1);
    else unsetenv(name);
  }

 private:
  const char* name;
  std::string saved;
  bool hadValue = false;
};

TEST(TerminalCapabilities, ColoursFollowTermColortermAndNoColor) {
  struct Row {
    const char* term;
    const char* colourTerm;
    const char* noColour;
    bool usable;
    ColourMode colourMode;
  };
  const Row rows[] = {
      {"xterm", nullptr, nullptr, true, ColourMode::Ansi16},
      {"xterm-256color", nullptr, nullptr, true, ColourMode::Palette256},
      {"xterm-256color", "truecolor", nullptr, true, ColourMode::TrueColour},
      {"xterm-256color", "24bit", nullptr, true, ColourMode::TrueColour},
      {"xterm-mono", nullptr, nullptr, true, ColourMode::Monochrome},
      {"xterm-mono", "truecolor", nullptr, true, ColourMode::Monochrome},
      // NO_COLOR counts when set and not empty, over whatever the terminal can do.
      {"xterm-256color", nullptr, "1", true, ColourMode::Monochrome},
      {"xterm-256color", "truecolor", "yes", true, ColourMode::Monochrome},
      {"xterm", nullptr, "", true, ColourMode::Ansi16},
      // An unknown terminal is taken to be ANSI; a dumb one cannot be drawn on.
      {"no-such-terminal-anywhere", nullptr, nullptr, true, ColourMode::Ansi16},
      {"dumb", nullptr, nullptr, false, ColourMode::Ansi16},
  };
  const int fd = open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  for (const Row& row : rows) {
    const std::string label = std::string("TERM=") + row.term +
                              " COLORTERM=" + (row.colourTerm ? row.colourTerm : "-") +
                              " NO_COLOR=" + (row.noColour ? row.noColour : "-");
    ScopedVariable term("TERM", row.term), colourTerm("COLORTERM", row.colourTerm),
        noColour("NO_COLOR", row.noColour);
    const TerminalCapabilities caps = QueryTerminalCapabilities(fd);
    EXPECT_EQ(caps.usable, row.usable) << label;
    if (row.usable) {
      EXPECT_EQ(caps.colourMode, row.colourMode) << label;
    }
  }
  close(fd);
}

TEST(TerminalCapabilities, CharacterSetOfTheLocale) {
  using Set = CellCharacterSet;
  // clang-format off
  struct Row {
    const char* codeset;
    Set characterSet;
  } rows[] = {
      {"UTF-8", Set::Utf8},           {"utf8", Set::Utf8},          {"ANSI_X3.4-1968", Set::Utf8},  // C and POSIX
      {nullptr, Set::Utf8},           {"", Set::Utf8},              {"ISO-8859-1", Set::Latin1},
      {"iso88591", Set::Latin1},      {"ISO-8859-15", Set::Latin9}, {"ISO-8859-2", Set::Ascii},
      {"KOI8-R", Set::Ascii},         {"CP1252", Set::Ascii},
  };
  // clang-format on
  for (const Row& row : rows)
    EXPECT_EQ(CellCharacterSetOf(row.codeset), row.characterSet) << (row.codeset ? row.codeset : "null");
  // What the C locale itself names.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(CellCharacterSetOf(nl_langinfo(CODESET)), Set::Utf8) << nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
