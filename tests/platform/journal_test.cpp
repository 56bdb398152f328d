// The journal at the keyboard's polls: an input is written down at the poll
// that first saw it and given back at that poll; a replay that the program
// does not follow stops at the line it could not give; what the user types
// during a replay is kept out of it.
#include "platform/journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/journal_format.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/status.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace {

// What a simulation does: a poll an iteration, and the key it found read
// whole. Each entry is "poll:code" of a code read.
std::vector<std::string> PollingProgram(int iterations) {
  std::vector<std::string> seen;
  try {
    for (int i = 0; i < iterations; ++i) {
      if (!KeyPressed()) continue;
      const uint8_t code = ReadKey();
      seen.push_back(std::to_string(JournalPolls()) + ":" + std::to_string(code));
      if (code != 0) continue;
      // The second code is read before the poll count is taken: that read is
      // a poll of its own.
      const uint8_t second = ReadKey();
      seen.push_back(std::to_string(JournalPolls()) + ":" + std::to_string(second));
    }
  } catch (const NoKeyQueued&) {}
  return seen;
}

class JournalTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    HeadlessStart();
  }
  void TearDown() override {
    HeadlessStart();  // nothing recorded or replayed into the next test
    ScratchFolderTest::TearDown();
  }

  std::string Record(void (*script)(), int iterations, std::vector<std::string>& seen) {
    const std::string path = (dir / "run.journal").string();
    std::string error;
    EXPECT_TRUE(StartRecordingJournal(path, error)) << error;
    NoteStartCatalogue("SUN.CVN", false, (dir / "no such file").string());
    script();
    seen = PollingProgram(iterations);
    StopRecordingJournal();
    return path;
  }

  std::string WriteJournal(const std::string& events) {
    const std::string path = (dir / "made.journal").string();
    std::ofstream(path, std::ios::binary) << JournalHeader << "\n0 0 catalogue \"SUN.CVN\" default missing\n"
                                          << events;
    return path;
  }

  void Replay(const std::string& path) {
    HeadlessStart();
    std::string error;
    ASSERT_TRUE(StartReplayingJournal(path, error)) << error;
    std::string name, copy;
    bool named = true;
    ASSERT_TRUE(ReplayedStartCatalogue(name, named, copy));
    EXPECT_EQ(name, "SUN.CVN");
    EXPECT_FALSE(named);
  }
};

void TypedDuringARun() {
  // Two keys typed at once: the second is seen once the first is read.
  HeadlessTypeAhead("bc");
  HeadlessKey('a', 3);
  HeadlessExtendedKey(ScanUp, 5);
  // A click no screen reads: never seen, so never written down.
  HeadlessMouse(MouseEvent{MouseAction::Press, MouseButton::Left, 3, 4, -1, -1, 0, 0}, 1);
}

TEST_F(JournalTest, AReplayGivesTheProgramEveryInputAtThePollItTookIt) {
  std::vector<std::string> recorded;
  const std::string path = Record(TypedDuringARun, 40, recorded);
  // The mouse reads as 0 and ScanMouse, but only where the screen wants it.
  ASSERT_EQ(recorded, (std::vector<std::string>{"2:98", "4:99", "9:97", "16:0", "17:72"}));

  std::vector<JournalEvent> events;
  std::string error;
  ASSERT_TRUE(ParseJournal(ReadWholeFile(path), events, error)) << error;
  std::vector<std::string> inputs;
  for (const JournalEvent& event : events)
    if (IsJournalInput(event.kind))
      inputs.push_back(std::to_string(event.poll) + ":" + std::to_string(event.code));
  // Each at the poll that found it, one before ReadKey took it; 'c' only
  // once 'b' had gone.
  EXPECT_EQ(inputs, (std::vector<std::string>{"1:98", "3:99", "8:97", "15:72"}));

  Replay(path);
  EXPECT_EQ(PollingProgram(40), recorded);
  EXPECT_TRUE(JournalReplayDone());
  EXPECT_EQ(JournalReplayProblem(), "");
  EXPECT_FALSE(ReplayingJournal());
}

TEST_F(JournalTest, TheMouseIsRecordedAndGivenBackWhereTheScreenReadsIt) {
  std::vector<std::string> recorded;
  const MouseEvent click{MouseAction::Press, MouseButton::Right, 70, 20, 600, 300, 4, 8};
  const std::string path = Record(
      [] {
        WantMouse(MouseClicks);
        HeadlessMouse(MouseEvent{MouseAction::Press, MouseButton::Right, 70, 20, 600, 300, 4, 8}, 2);
      },
      10, recorded);
  ASSERT_EQ(recorded, (std::vector<std::string>{"4:0", "5:255"}));
  Replay(path);
  WantMouse(MouseClicks);
  EXPECT_EQ(PollingProgram(10), recorded);
  EXPECT_EQ(TakeMouseEvent(), click);
  EXPECT_EQ(JournalReplayProblem(), "");
}

TEST_F(JournalTest, AReplayThatTheProgramDoesNotFollowStopsAtItsLine) {
  struct Case {
    const char* what;
    std::string events;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"the program waits before the key's poll", "5 10 key 13\n",
       "line 3 of the journal: the program waits for a key at poll 4, before this line"},
      {"a key while the one before is not taken", "1 10 key 13\n2 11 key 27\n",
       "line 4 of the journal: the program has not taken the key before it at poll 2"},
      {"a mouse event the screen does not read", "1 10 mouse press left 1 1 -1 -1 0 0\n",
       "line 3 of the journal: the program does not read this event at poll 1"},
      {"a file the program does not load", "1 10 file \"A.CVN\" missing\n",
       "line 3 of the journal: the program went on without loading A.CVN"},
      {"a step that waited where the program asks for none", "1 10 wait\n",
       "line 3 of the journal: the program went on without a step that waited"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay(WriteJournal(c.events));
    // Polls only, as a waiting field does; a ReadKey when the journal has
    // a key at a later poll.
    try {
      for (int i = 0; i < 3 && ReplayingJournal(); ++i) KeyPressed();
      if (ReplayingJournal()) ReadKey();
    } catch (const NoKeyQueued&) {}
    EXPECT_FALSE(ReplayingJournal());
    EXPECT_FALSE(JournalReplayDone());
    EXPECT_EQ(JournalReplayProblem(), c.problem);
  }
}

TEST_F(JournalTest, WhatTheUserTypesDuringAReplayIsKeptOutAndEscTwiceHandsOver) {
  Replay(WriteJournal("100 10 key 13\n"));
  // As a backend delivers: none of it reaches the buffer.
  DeliverKey('x');
  DeliverExtendedKey(ScanUp);
  DeliverKey(KeyEsc);
  EXPECT_FALSE(KeyBuffered());
  EXPECT_TRUE(ReplayingJournal());
  DeliverKey(KeyEsc);
  EXPECT_FALSE(ReplayingJournal());
  EXPECT_NE(JournalReplayProblem().find("Esc twice"), std::string::npos) << JournalReplayProblem();
  // The keyboard is the user's again.
  DeliverKey('y');
  EXPECT_TRUE(KeyBuffered());
}

TEST_F(JournalTest, TheRecordedSpeedIsReplayedAndTheUsersStepsStayOnTopOfIt) {
  Replay(WriteJournal("2 10 speed 120\n4 20 speed 0\n6 30 speed 15\n"));
  ChangeSpeed(false);  // the user doubles the replay's speed
  const std::vector<int> expected = {120, 240, 240, 0, 0, 30, 30};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("poll " + std::to_string(i + 1));
    KeyPressed();
    EXPECT_EQ(IterationsPerSecond(), expected[i]);
  }
}

// Whether a step waited for its slot depends on the clock: it is written down
// where it did, and a replay gives the program the recorded answers instead.
TEST_F(JournalTest, AStepThatWaitedForItsSlotWaitsAgainInTheReplay) {
  std::vector<std::string> seen;
  const std::string path = Record(
      [] {
        HeadlessKey('a', 1);
        EXPECT_TRUE(JournalIterationDue(true));
        EXPECT_FALSE(JournalIterationDue(false));
      },
      4, seen);
  EXPECT_NE(ReadWholeFile(path).find(" 0 wait\n"), std::string::npos) << ReadWholeFile(path);

  Replay(WriteJournal("2 10 key 97\n3 11 wait\n"));
  std::vector<bool> due;
  for (int i = 0; i < 4; ++i) {
    due.push_back(IterationDue());
    if (KeyPressed()) ReadKey();
  }
  EXPECT_EQ(due, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(JournalReplayProblem(), "");
}

TEST_F(JournalTest, APollsTimeIsTheJournalsAndAShareBetweenTwoOfItsLines) {
  Replay(WriteJournal("10 1000 tick\n10 1500 key 13\n30 3500 tick\n"));
  // clang-format off
  const std::vector<std::pair<uint64_t, double>> cases = {
      {0, 0}, {5, 500}, {10, 1000}, {20, 2500}, {30, 3500}, {99, 3500}};
  // clang-format on
  for (const auto& [poll, ms] : cases) EXPECT_DOUBLE_EQ(RecordedMsAtPoll(poll), ms) << "poll " << poll;
  EXPECT_EQ(RecordedMsAtEnd(), 3500u);
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  std::string error;
  const std::string nowhere = (dir / "no folder" / "run.journal").string();
  EXPECT_FALSE(StartRecordingJournal(nowhere, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  // Standard error is the terminal's to hold while it shows the screen: the
  // state line says it too, once the program looks at the keyboard.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(CurrentNotice(), "the journal " + nowhere + " cannot be written");

  // The disk fills up after the first line: the journal stops and says why.
  ASSERT_TRUE(StartRecordingJournal((dir / "full.journal").string(), error)) << error;
  void (*before)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{40, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  // Standard error into a pipe, which no file-size limit cuts short.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int savedStderr = dup(2);
  dup2(pipeEnds[1], 2);
  NoteStartCatalogue("SUN.CVN", false, (dir / "no such file").string());
  HeadlessKey('a', 0);
  const std::vector<std::string> seen = PollingProgram(5);
  std::fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  close(pipeEnds[1]);
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, before);
  char buffer[1024] = {};
  const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
  close(pipeEnds[0]);
  const std::string told(buffer, got > 0 ? size_t(got) : 0);
  EXPECT_FALSE(RecordingJournal());
  EXPECT_EQ(seen, (std::vector<std::string>{"3:97"}));
  EXPECT_NE(told.find("full.journal could not be written (File too large); the run goes on without it"),
            std::string::npos)
      << told;
  EXPECT_EQ(CurrentNotice(), "the journal " + (dir / "full.journal").string() + " could not be written");
}

}  // namespace
