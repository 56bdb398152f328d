// Writing and reading the journal's lines.
#include "platform/journal_format.h"

#include <charconv>

#include "platform/backend.h"

namespace {

constexpr const char* HexDigits = "0123456789abcdef";

struct NamedAction {
  const char* name;
  MouseAction action;
};
// clang-format off
constexpr NamedAction MouseActions[] = {
    {"move", MouseAction::Move}, {"press", MouseAction::Press},
    {"wheelup", MouseAction::WheelUp}, {"wheeldown", MouseAction::WheelDown}};
// clang-format on

struct NamedButton {
  const char* name;
  MouseButton button;
};
constexpr NamedButton MouseButtons[] = {{"none", MouseButton::None},
                                        {"left", MouseButton::Left},
                                        {"middle", MouseButton::Middle},
                                        {"right", MouseButton::Right}};

const char* ActionName(MouseAction action) {
  for (const NamedAction& named : MouseActions)
    if (named.action == action) return named.name;
  return "move";
}

const char* ButtonName(MouseButton button) {
  for (const NamedButton& named : MouseButtons)
    if (named.button == button) return named.name;
  return "none";
}

// The words of one line, read one at a time; a quoted word is unquoted.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}

  bool AtEnd() const { return rest_.empty(); }
  bool NextIsQuoted() const { return !rest_.empty() && rest_[0] == '"'; }

  bool Next(std::string& word) {
    if (rest_.empty()) return false;
    if (rest_[0] == '"') return Quoted(word);
    const size_t end = rest_.find(' ');
    word = std::string(rest_.substr(0, end));
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return !word.empty();
  }

  template <typename Number>
  bool Next(Number& value) {
    std::string word;
    if (!Next(word) || word.empty() || word.size() > 20) return false;
    const char* end = word.data() + word.size();
    const auto [at, failure] = std::from_chars(word.data(), end, value);
    return failure == std::errc() && at == end;
  }

 private:
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Quoted(std::string& word) {
    word.clear();
    size_t i = 1;
    for (;; ++i) {
      if (i >= rest_.size()) return false;
      const char c = rest_[i];
      if (c == '"') break;
      if (c != '\\') {
        if (uint8_t(c) < 32 || uint8_t(c) > 126) return false;
        word += c;
        continue;
      }
      if (++i >= rest_.size()) return false;
      switch (rest_[i]) {
        case '\\': word += '\\'; break;
        case '"': word += '"'; break;
        case 'r': word += '\r'; break;
        case 'n': word += '\n'; break;
        case 't': word += '\t'; break;
        case 'x': {
          if (i + 2 >= rest_.size()) return false;
          const int high = HexValue(rest_[i + 1]), low = HexValue(rest_[i + 2]);
          if (high < 0 || low < 0) return false;
          word += char(high * 16 + low);
          i += 2;
          break;
        }
        default: return false;
      }
    }
    // The closing quote ends the word; a blank or the line's end follows it.
    ++i;
    if (i < rest_.size() && rest_[i] != ' ') return false;
    rest_ = i < rest_.size() ? rest_.substr(i + 1) : std::string_view();
    return true;
  }

  std::string_view rest_;
};

// A file's bytes, or "missing".
bool ReadContents(Words& words, JournalEvent& event) {
  // Only a quoted word holds bytes, so a file that reads "missing" is one.
  event.readable = words.NextIsQuoted();
  std::string word;
  if (!words.Next(word)) return false;
  if (event.readable) event.bytes = std::move(word);
  return event.readable || word == "missing";
}

bool ReadMouse(Words& words, MouseEvent& mouse) {
  std::string action, button;
  if (!words.Next(action) || !words.Next(button)) return false;
  bool known = false;
  for (const NamedAction& named : MouseActions)
    if (action == named.name) mouse.action = named.action, known = true;
  if (!known) return false;
  known = false;
  for (const NamedButton& named : MouseButtons)
    if (button == named.name) mouse.button = named.button, known = true;
  return known && words.Next(mouse.column) && words.Next(mouse.row) && words.Next(mouse.x) &&
         words.Next(mouse.y) && words.Next(mouse.spanX) && words.Next(mouse.spanY) && mouse.column >= 1 &&
         mouse.column <= 80 && mouse.row >= 1 && mouse.row <= 25 && mouse.spanX >= 0 && mouse.spanY >= 0;
}

// The event of one line after its poll and time. False when the line is not
// one the journal can hold.
bool ReadEvent(Words& words, JournalEvent& event, std::string& why) {
  std::string what;
  if (!words.Next(what)) {
    why = "the line names no event";
    return false;
  }
  bool formed = true;
  if (what == "folder") {
    event.kind = JournalKind::Folder;
    formed = words.Next(event.name);
  } else if (what == "catalogue") {
    event.kind = JournalKind::Catalogue;
    std::string how;
    formed = words.Next(event.name) && words.Next(how) && (how == "named" || how == "default") &&
             ReadContents(words, event);
    event.named = how == "named";
  } else if (what == "file") {
    event.kind = JournalKind::File;
    formed = words.Next(event.name) && ReadContents(words, event);
  } else if (what == "key" || what == "ext") {
    event.kind = what == "key" ? JournalKind::Key : JournalKind::ExtendedKey;
    int code = 0;
    // ScanMouse is a mouse event's, never a key's.
    formed = words.Next(code) && code >= 0 && code <= (what == "key" ? 255 : ScanMouse - 1);
    event.code = uint8_t(code);
  } else if (what == "mouse") {
    event.kind = JournalKind::Mouse;
    formed = ReadMouse(words, event.mouse);
  } else if (what == "speed") {
    event.kind = JournalKind::Speed;
    formed = words.Next(event.speed) && SpeedStepOf(event.speed) >= 0;
  } else if (what == "wait") {
    event.kind = JournalKind::Wait;
  } else if (what == "tick") {
    event.kind = JournalKind::Tick;
  } else if (what == "end") {
    event.kind = JournalKind::End;
  } else {
    why = "\"" + what + "\" is no event this version knows";
    return false;
  }
  if (!formed || !words.AtEnd()) {
    why = "the " + what + " event is not in its form";
    return false;
  }
  return true;
}

// Whether the event can follow those before it in one run.
bool Follows(const std::vector<JournalEvent>& events, const JournalEvent& event, std::string& why) {
  const bool atStart = events.empty() || (events.size() == 1 && events[0].kind == JournalKind::Folder);
  if (atStart) {
    if ((event.kind == JournalKind::Catalogue || (events.empty() && event.kind == JournalKind::Folder)) &&
        event.poll == 0)
      return true;
    why = "the journal does not begin with the catalogue at poll 0";
    return false;
  }
  const JournalEvent& before = events.back();
  if (event.kind == JournalKind::Folder) {
    why = "a folder after the start";
    return false;
  }
  if (before.kind == JournalKind::End) {
    why = "an event after the end";
    return false;
  }
  if (event.kind == JournalKind::Catalogue) {
    why = "a second catalogue";
    return false;
  }
  if (event.poll < before.poll || event.ms < before.ms) {
    why = "poll " + std::to_string(event.poll) + " at " + std::to_string(event.ms) +
          " ms comes before the line above it (poll " + std::to_string(before.poll) + " at " +
          std::to_string(before.ms) + " ms)";
    return false;
  }
  if (IsJournalInput(event.kind)) {
    // The program takes one input a poll at most.
    for (auto at = events.rbegin(); at != events.rend() && at->poll == event.poll; ++at) {
      if (IsJournalInput(at->kind)) {
        why = "a second input at poll " + std::to_string(event.poll) + ", which line " +
              std::to_string(at->line) + " has taken already";
        return false;
      }
    }
    if (event.poll == 0) {
      why = "an input at poll 0, before the program's first poll";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string QuoteJournalBytes(std::string_view bytes) {
  std::string quoted = "\"";
  quoted.reserve(bytes.size() + bytes.size() / 8 + 2);
  for (const char c : bytes) {
    const uint8_t byte = uint8_t(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 32 && byte <= 126) {
      quoted += c;
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else {
      quoted += "\\x";
      quoted += HexDigits[byte >> 4];
      quoted += HexDigits[byte & 15];
    }
  }
  return quoted + '"';
}

std::string FormatJournalEvent(const JournalEvent& event) {
  std::string line;
  const auto add = [&line](std::string_view word) {
    if (!line.empty()) line += ' ';
    line += word;
  };
  add(std::to_string(event.poll));
  add(std::to_string(event.ms));
  const std::string contents = event.readable ? QuoteJournalBytes(event.bytes) : "missing";
  switch (event.kind) {
    case JournalKind::Folder:
      add("folder");
      add(QuoteJournalBytes(event.name));
      break;
    case JournalKind::Catalogue:
      add("catalogue");
      add(QuoteJournalBytes(event.name));
      add(event.named ? "named" : "default");
      add(contents);
      break;
    case JournalKind::File:
      add("file");
      add(QuoteJournalBytes(event.name));
      add(contents);
      break;
    case JournalKind::Key:
    case JournalKind::ExtendedKey:
      add(event.kind == JournalKind::Key ? "key" : "ext");
      add(std::to_string(event.code));
      break;
    case JournalKind::Mouse: {
      const MouseEvent& m = event.mouse;
      add("mouse");
      add(ActionName(m.action));
      add(ButtonName(m.button));
      for (const int number : {m.column, m.row, m.x, m.y, m.spanX, m.spanY}) add(std::to_string(number));
      break;
    }
    case JournalKind::Speed:
      add("speed");
      add(std::to_string(event.speed));
      break;
    case JournalKind::Wait: add("wait"); break;
    case JournalKind::Tick: add("tick"); break;
    case JournalKind::End: add("end"); break;
  }
  line += '\n';
  return line;
}

bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error) {
  events.clear();
  long lineNumber = 0;
  bool headerSeen = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (!headerSeen) {
      if (line == JournalHeader) {
        headerSeen = true;
        continue;
      }
      if (line.starts_with("corvalen journal "))
        return fail("version " + std::string(line.substr(17)) +
                    " of the journal is not one this program reads");
      return fail("this is not a Corvalen journal");
    }
    if (line.empty() || line[0] == '#') continue;
    Words words(line);
    JournalEvent event;
    event.line = lineNumber;
    std::string why;
    if (!words.Next(event.poll) || !words.Next(event.ms))
      return fail("the line does not begin with a poll and a time");
    if (!ReadEvent(words, event, why) || !Follows(events, event, why)) return fail(why);
    events.push_back(std::move(event));
  }
  if (!headerSeen) {
    error = "line 1: the journal is empty";
    return false;
  }
  if (events.empty() || events.back().kind == JournalKind::Folder) {
    error = "line " + std::to_string(lineNumber + 1) + ": the journal ends before its catalogue";
    return false;
  }
  return true;
}
