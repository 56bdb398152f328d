#include "platform/headless.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace {

// Counts the polls until a key shows, at most `limit`.
int PollsUntilKey(int limit = 100) {
  for (int polls = 1; polls <= limit; ++polls)
    if (KeyPressed()) return polls;
  return -1;
}

TEST(HeadlessScriptTest, AScriptedKeyComesAfterItsPollsBefore) {
  struct Case {
    uint32_t pollsBefore;
    int pollsSeen;  // the poll that finds the key
  };
  const Case cases[] = {{0, 1}, {1, 2}, {5, 6}, {100, 101}};
  for (const Case& c : cases) {
    HeadlessStart();
    HeadlessKey('q', c.pollsBefore);
    EXPECT_EQ(PollsUntilKey(1000), c.pollsSeen) << "pollsBefore " << c.pollsBefore;
    EXPECT_EQ(ReadKey(), 'q');
  }
}

TEST(HeadlessScriptTest, AWaitingReadKeyTakesTheNextKeyAtOnce) {
  HeadlessStart();
  HeadlessKey('a', 1000);
  HeadlessExtendedKey(ScanDown, 1000);
  EXPECT_EQ(HeadlessScriptLeft(), 2u);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), ScanDown);
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
  EXPECT_THROW(ReadKey(), NoKeyQueued);
}

TEST(HeadlessScriptTest, AKeyFlushDoesNotSwallowTheNextScriptedKey) {
  HeadlessStart();
  HeadlessType("ab");
  // The simulation's flush: read while a key is waiting.
  ASSERT_EQ(PollsUntilKey(), 2);
  int read = 0;
  while (KeyPressed()) {
    ReadKey();
    ++read;
  }
  EXPECT_EQ(read, 1);
  EXPECT_EQ(HeadlessScriptLeft(), 1u);
  EXPECT_EQ(ReadKey(), 'b');
}

TEST(HeadlessScriptTest, EndlessPollingWithNothingScriptedFailsInsteadOfHanging) {
  HeadlessOptions options;
  options.idlePollLimit = 50;
  HeadlessStart(options);
  HeadlessKey('x', 10);
  // Polls while the script still holds a key do not count.
  EXPECT_EQ(PollsUntilKey(), 11);
  ReadKey();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(KeyPressed()) << "poll " << i;
  EXPECT_THROW(KeyPressed(), NoKeyQueued);
}

TEST(HeadlessScriptTest, TypeAheadFillsTheBoundedBufferAtOnce) {
  HeadlessStart();
  HeadlessTypeAhead(std::string(KeyBufferSize + 4, 'k'));
  HeadlessKey('z');
  int read = 0;
  while (KeyBuffered()) {
    EXPECT_EQ(ReadKey(), 'k');
    ++read;
  }
  EXPECT_EQ(read, KeyBufferSize);
  EXPECT_EQ(ReadKey(), 'z');
}

TEST(HeadlessToneTest, TonesRecordFrequencyAndTheWaitBetweenStartAndStop) {
  HeadlessStart();
  StartTone(1000);
  WaitMilliseconds(30);
  StopTone();
  WaitMilliseconds(500);  // silence is not added to any tone
  StartTone(440);
  WaitMilliseconds(100);
  WaitMilliseconds(50);
  StopTone();
  ASSERT_EQ(HeadlessBeepCount(), 2u);
  EXPECT_EQ(HeadlessTones()[0].frequencyHz, 1000u);
  EXPECT_EQ(HeadlessTones()[0].durationMs, 30u);
  EXPECT_EQ(HeadlessTones()[1].frequencyHz, 440u);
  EXPECT_EQ(HeadlessTones()[1].durationMs, 150u);
  HeadlessClearTones();
  EXPECT_EQ(HeadlessBeepCount(), 0u);
}

TEST(HeadlessStartTest, StartingAgainResetsTheWholePlatform) {
  HeadlessStart();
  HeadlessKey('a');
  PushKey('b');
  StartTone(1000);
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  OutTextXY(10, 10, "Sun");
  SetTextAttribute(0x1F);
  HeadlessStart();
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
  EXPECT_FALSE(KeyBuffered());
  EXPECT_EQ(HeadlessBeepCount(), 0u);
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(TextAttribute(), 0x07);
}

TEST(HeadlessScreenTest, ReadsRowsCellsAndTheCursor) {
  HeadlessStart();
  GotoXY(78, 25);
  SetTextAttribute(0x4E);
  WriteText("end");
  // The bottom-right cell scrolled the page: the word is one row up now and
  // the new bottom row is blank in the attribute.
  EXPECT_EQ(HeadlessRow(24).substr(77), "end");
  EXPECT_EQ(HeadlessRow(25), std::string(80, ' '));
  EXPECT_EQ(HeadlessScreen().size(), 25u);
  EXPECT_EQ(HeadlessChar(79, 24), 'n');
  EXPECT_EQ(HeadlessAttribute(78, 24), 0x4E);
  EXPECT_EQ(HeadlessAttribute(1, 25), 0x4E);
  EXPECT_EQ(HeadlessCursorColumn(), 1);
  EXPECT_EQ(HeadlessCursorRow(), 25);
  SetCursorShape(0x20, 0);
  EXPECT_FALSE(HeadlessCursorShown());
  // Off the page: nothing, rather than a read out of bounds.
  EXPECT_EQ(HeadlessRow(0), "");
  EXPECT_EQ(HeadlessRow(26), "");
  EXPECT_EQ(HeadlessAttribute(81, 1), 0);
  EXPECT_EQ(HeadlessChar(0, 0), 0);
  EXPECT_EQ(HeadlessPixel(0, 0), -1);
}

}  // namespace
