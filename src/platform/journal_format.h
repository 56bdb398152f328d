// The journal's text: a first line naming the format and its version, then
// one event a line, each "POLL MS WHAT ...": the poll (the count of KeyPressed
// and ReadKey calls since the start) at which the program took it, and the
// milliseconds since the start. Blank lines and lines that begin with '#' are
// passed over. What an event can be:
//   folder NAME                                  the current directory, at the start
//   catalogue NAME named|default BYTES|missing   the catalogue the run began with
//   file NAME BYTES|missing                      a file the user had loaded
//   key CODE                                     a key (0 to 255)
//   ext SCAN                                     an extended key (0, then SCAN)
//   mouse ACTION BUTTON COLUMN ROW X Y SPANX SPANY
//   speed N                                      the budget became N steps/s (0: unlimited)
//   wait                                         the animation's next step waited for
//                                                its slot, which a key had cut short
//   tick                                         a mark of the time
//   end                                          the program ended
// NAME and BYTES are quoted: the bytes 32 to 126 as they are but for '"' and
// '\', which take a '\' before them, and every other byte as \r, \n, \t or \xHH.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"

constexpr std::string_view JournalHeader = "corvalen journal 1";

enum class JournalKind : uint8_t { Folder, Catalogue, File, Key, ExtendedKey, Mouse, Speed, Wait, Tick, End };

struct JournalEvent {
  JournalKind kind = JournalKind::Tick;
  uint64_t poll = 0;
  uint64_t ms = 0;
  uint8_t code = 0;       // Key, ExtendedKey
  MouseEvent mouse;       // Mouse
  int speed = 0;          // Speed: steps a second, 0 unlimited
  std::string name;       // Folder, Catalogue, File
  bool readable = false;  // Catalogue, File: bytes holds the file; else it could not be read
  bool named = false;     // Catalogue: the user named it
  std::string bytes;
  long line = 0;  // the journal's line it was read from
};

// A key, an extended key or a mouse event: what the program reads.
inline bool IsJournalInput(JournalKind kind) {
  return kind == JournalKind::Key || kind == JournalKind::ExtendedKey || kind == JournalKind::Mouse;
}

// The event as one line, its line end included.
std::string FormatJournalEvent(const JournalEvent& event);

// Reads a whole journal and checks that its events can have come from one run:
// the version, the form of every line, polls and times that never go back,
// one input a poll, the folder and the catalogue first and nothing after the
// end. False, with
// "line N: what is wrong", when they cannot.
bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error);

// The quoting of NAME and BYTES.
std::string QuoteJournalBytes(std::string_view bytes);
