// The journal's lines: every event comes back as it was written, and a journal
// that cannot have come from one run is refused with the line that says so.
#include "platform/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Header = std::string(JournalHeader) + "\n";
const std::string Catalogue = "0 3 catalogue \"SUN.CVN\" default \"Sun\\r\\n\"\n";

JournalEvent Event(JournalKind kind, uint64_t poll, uint64_t ms) {
  JournalEvent event;
  event.kind = kind;
  event.poll = poll;
  event.ms = ms;
  return event;
}

TEST(JournalFormatTest, EveryKindOfEventReadsBackAsWritten) {
  std::vector<JournalEvent> written;
  JournalEvent folder = Event(JournalKind::Folder, 0, 0);
  folder.name = "/home/ada/orbits";
  written.push_back(folder);
  JournalEvent catalogue = Event(JournalKind::Catalogue, 0, 2);
  catalogue.name = "my \"best\" set.cvn";
  catalogue.named = true;
  catalogue.readable = true;
  // Every byte value, the line ends and the quoting's own characters among them.
  for (int byte = 0; byte < 256; ++byte) catalogue.bytes += char(byte);
  written.push_back(catalogue);
  JournalEvent key = Event(JournalKind::Key, 1, 900);
  key.code = 13;
  written.push_back(key);
  JournalEvent extended = Event(JournalKind::ExtendedKey, 3, 950);
  extended.code = 72;
  written.push_back(extended);
  JournalEvent mouse = Event(JournalKind::Mouse, 5, 960);
  mouse.mouse = MouseEvent{MouseAction::Press, MouseButton::Right, 80, 25, 639, -1, 4, 8};
  written.push_back(mouse);
  JournalEvent speed = Event(JournalKind::Speed, 5, 960);
  speed.speed = 0;
  written.push_back(speed);
  JournalEvent missing = Event(JournalKind::File, 5, 970);
  missing.name = "GONE.CVN";
  written.push_back(missing);
  JournalEvent empty = Event(JournalKind::File, 6, 980);
  empty.name = "missing";  // a file of that name, with nothing in it
  empty.readable = true;
  written.push_back(empty);
  written.push_back(Event(JournalKind::Wait, 69, 1970));
  written.push_back(Event(JournalKind::Tick, 70, 1980));
  written.push_back(Event(JournalKind::End, 70, 2000));

  std::string text = Header;
  for (const JournalEvent& event : written) text += FormatJournalEvent(event);
  std::vector<JournalEvent> read;
  std::string error;
  ASSERT_TRUE(ParseJournal(text, read, error)) << error << "\n" << text;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(FormatJournalEvent(written[i]));
    EXPECT_EQ(read[i].kind, written[i].kind);
    EXPECT_EQ(read[i].poll, written[i].poll);
    EXPECT_EQ(read[i].ms, written[i].ms);
    EXPECT_EQ(read[i].code, written[i].code);
    EXPECT_EQ(read[i].mouse, written[i].mouse);
    EXPECT_EQ(read[i].speed, written[i].speed);
    EXPECT_EQ(read[i].name, written[i].name);
    EXPECT_EQ(read[i].readable, written[i].readable);
    EXPECT_EQ(read[i].named, written[i].named);
    EXPECT_EQ(read[i].bytes, written[i].bytes);
    EXPECT_EQ(read[i].line, long(i) + 2);
  }
}

TEST(JournalFormatTest, QuotingKeepsPrintableTextReadable) {
  EXPECT_EQ(QuoteJournalBytes("Sun\r\n1 ; enabled"), "\"Sun\\r\\n1 ; enabled\"");
  EXPECT_EQ(QuoteJournalBytes(std::string("a\"b\\c\td\0\xff", 9)), "\"a\\\"b\\\\c\\td\\x00\\xff\"");
}

TEST(JournalFormatTest, CommentsBlankLinesAndCrLfAreAccepted) {
  const std::string text = Header + "# made by hand\r\n" + Catalogue + "\r\n1 10 key 13\r\n";
  std::vector<JournalEvent> read;
  std::string error;
  ASSERT_TRUE(ParseJournal(text, read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].code, 13);
  EXPECT_EQ(read[1].line, 5);
}

TEST(JournalFormatTest, AJournalThatCannotBeOneRunIsRefusedAtItsLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"empty", "", "line 1: the journal is empty"},
      {"another program's file", "Sun\r\n", "line 1: this is not a Corvalen journal"},
      {"a later version", "corvalen journal 2\n", "line 1: version 2 of the journal is not one this program reads"},
      {"no catalogue", Header, "line 2: the journal ends before its catalogue"},
      {"an input before the catalogue", Header + "1 0 key 13\n",
       "line 2: the journal does not begin with the catalogue at poll 0"},
      {"two catalogues", Header + Catalogue + Catalogue, "line 3: a second catalogue"},
      {"a folder after the catalogue", Header + Catalogue + "0 3 folder \"/tmp\"\n", "line 3: a folder after the start"},
      {"only a folder", Header + "0 0 folder \"/tmp\"\n", "line 3: the journal ends before its catalogue"},
      {"a poll gone back", Header + Catalogue + "9 10 key 13\n7 12 key 27\n",
       "line 4: poll 7 at 12 ms comes before the line above it (poll 9 at 10 ms)"},
      {"a time gone back", Header + Catalogue + "9 10 key 13\n10 9 key 27\n",
       "line 4: poll 10 at 9 ms comes before the line above it (poll 9 at 10 ms)"},
      {"two inputs at one poll", Header + Catalogue + "9 10 key 13\n9 10 tick\n9 11 ext 72\n",
       "line 5: a second input at poll 9, which line 3 has taken already"},
      {"an input at poll 0", Header + Catalogue + "0 10 key 13\n",
       "line 3: an input at poll 0, before the program's first poll"},
      {"an event after the end", Header + Catalogue + "9 10 end\n9 10 tick\n", "line 4: an event after the end"},
      {"an unknown event", Header + Catalogue + "9 10 jump 3\n", "line 3: \"jump\" is no event this version knows"},
      {"no poll", Header + Catalogue + "key 13\n", "line 3: the line does not begin with a poll and a time"},
      {"a negative poll", Header + Catalogue + "-1 10 key 13\n", "line 3: the line does not begin with a poll and a time"},
      {"a key out of range", Header + Catalogue + "9 10 key 256\n", "line 3: the key event is not in its form"},
      {"the mouse's scan code as a key", Header + Catalogue + "9 10 ext 255\n",
       "line 3: the ext event is not in its form"},
      {"a word too many", Header + Catalogue + "9 10 key 13 14\n", "line 3: the key event is not in its form"},
      {"a speed off the ladder", Header + Catalogue + "9 10 speed 7\n", "line 3: the speed event is not in its form"},
      {"a mouse action unknown", Header + Catalogue + "9 10 mouse drag left 1 1 -1 -1 0 0\n",
       "line 3: the mouse event is not in its form"},
      {"a mouse off the screen", Header + Catalogue + "9 10 mouse press left 81 1 -1 -1 0 0\n",
       "line 3: the mouse event is not in its form"},
      {"a quote not closed", Header + "0 3 catalogue \"SUN.CVN default missing\n",
       "line 2: the catalogue event is not in its form"},
      {"a bad escape", Header + "0 3 catalogue \"SUN.CVN\" default \"\\q\"\n",
       "line 2: the catalogue event is not in its form"},
      {"bytes not quoted", Header + "0 3 catalogue \"SUN.CVN\" default Sun\n",
       "line 2: the catalogue event is not in its form"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<JournalEvent> read;
    std::string error;
    EXPECT_FALSE(ParseJournal(c.text, read, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
