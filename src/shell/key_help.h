// The keys as the user is told them: one table for --help and the manual page,
// so that the two cannot tell different stories.
#pragma once
#include <span>
#include <string>

struct KeyHelp {
  const char* keys;  // as they are written: "Up, Down"
  const char* what;  // what they do, one or more sentences
};

struct KeyHelpGroup {
  const char* where;  // "In the simulation"
  const char* note;   // the manual page's paragraph under the heading, or null
  std::span<const KeyHelp> keys;
};

extern const std::span<const KeyHelpGroup> KeyHelpGroups;

// The table as --help prints it: a line for each group, then the keys in a
// column of 20 and what they do beside them, wrapped before column 80.
std::string KeysForHelp();
// The table as the manual page's roff: a subsection for each group, a tagged
// paragraph for each key.
std::string KeysForManual();
