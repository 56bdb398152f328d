#include "shell/key_help.h"

#include <string_view>

namespace {

constexpr KeyHelp MenuKeys[] = {
    {"Up, Down", "Move through a menu or a list of bodies; in the edit form, to the previous or next field."},
    {"Home, End, PgUp, PgDn", "In a list of bodies: to its first or its last entry."},
    {"Enter", "Take the highlighted item or body, or the value typed."},
    {"Esc",
     "Leave a list of bodies, the menu of units of \"Enter dt\" or the data report without a choice; "
     "close the edit form, keeping what was entered. The main menu takes no notice of it, and a field "
     "only beeps: Enter on an empty file or body name is the way out."},
};

constexpr KeyHelp FieldKeys[] = {
    {"Ins", "Switch between overwrite and insert mode; a field opens in overwrite mode."},
    {"Del, Backspace", "Delete the character at, or before, the cursor."},
    {"Left, Right, Home, End", "Move the cursor."},
};

constexpr KeyHelp SimulationKeys[] = {
    {"*", "Its help screen, with its keys."},
    {"Esc", "Back to the main menu; the bodies keep their new positions and velocities."},
    {"Enter", "Next display mode: Dot, Trail, Circle, Name."},
    {"-", "Clear the plot."},
    {"PgUp, PgDn", "Zoom in, out by 100%."},
    {"Home, End", "Zoom in, out by 20%."},
    {"A-Z", "Make that body (A the first of the run) the centre body."},
    {"a-z", "Rescale the view to show that body."},
    {"Space", "Pause the simulation, and go on."},
    {"Ctrl+F11, Ctrl+F12", "Halve, double the speed (60 steps a second to start with)."},
};

constexpr KeyHelp EverywhereKeys[] = {
    {"Ctrl+F5",
     "Save a screenshot as a PNG file in the current directory (corvalen-001.png, corvalen-002.png, "
     "...), in a window and in a terminal; the title names the file."},
    {"Ctrl+Alt+F5, Ctrl+Shift+F5",
     "Start recording what is shown as an animated PNG under the screenshots' next name, and stop it; the "
     "title says \"recording\" meanwhile. A desktop that switches consoles with Ctrl+Alt+F5 keeps that key "
     "from every window: Ctrl+Shift+F5 does the same there."},
    {"Alt+Enter", "In a window: full screen on and off."},
};

constexpr KeyHelpGroup Groups[] = {
    {"In the menus and dialogs", nullptr, MenuKeys},
    {"In a field",
     "A field accepts only the characters it allows and beeps at any other key. A number opens with the "
     "cursor on its sign column; to give it a new value, clear it first (Del from the sign column, or "
     "Backspace from its end) and type the new one: typing over an old value in overwrite mode keeps "
     "whatever of it is not overwritten.",
     FieldKeys},
    {"In the simulation", nullptr, SimulationKeys},
    {"Everywhere", nullptr, EverywhereKeys},
};

constexpr size_t HelpKeysColumn = 22, HelpWidth = 79;

// `text` in lines of at most `width` columns after `indent` blanks, the first
// line's indent already written by the caller; a word longer than a line
// stands alone.
void AppendWrapped(std::string& out, std::string_view text, size_t indent, size_t width) {
  size_t column = indent;
  bool lineStarted = false;
  while (!text.empty()) {
    const size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (word.empty()) continue;
    if (lineStarted && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineStarted = false;
    }
    if (lineStarted) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineStarted = true;
  }
  out += '\n';
}

// Text for roff: every '-' a minus (what the user types), and '\' as itself.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '-') out += "\\-";
    else if (c == '\\') out += "\\e";
    else out += c;
  }
  return out;
}

}  // namespace

const std::span<const KeyHelpGroup> KeyHelpGroups = Groups;

std::string KeysForHelp() {
  std::string out;
  for (const KeyHelpGroup& group : KeyHelpGroups) {
    out += ' ';
    out += group.where;
    out += ":\n";
    for (const KeyHelp& key : group.keys) {
      std::string keys = "  ";
      keys += key.keys;
      if (keys.size() + 2 > HelpKeysColumn) {
        out += keys + '\n';
        keys.clear();
      }
      keys.resize(HelpKeysColumn, ' ');
      out += keys;
      AppendWrapped(out, key.what, HelpKeysColumn, HelpWidth);
    }
  }
  return out;
}

std::string KeysForManual() {
  std::string out;
  for (const KeyHelpGroup& group : KeyHelpGroups) {
    out += ".SS " + Roff(group.where) + '\n';
    if (group.note) out += Roff(group.note) + '\n';
    for (const KeyHelp& key : group.keys) out += ".TP\n.B " + Roff(key.keys) + '\n' + Roff(key.what) + '\n';
  }
  return out;
}
