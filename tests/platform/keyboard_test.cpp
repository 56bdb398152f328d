#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessStart(); }
};

TEST_F(KeyboardTest, AnExtendedKeyReadsAsZeroThenItsScanCode) {
  ASSERT_TRUE(PushKey('a'));
  ASSERT_TRUE(PushExtendedKey(ScanPgUp));
  ASSERT_TRUE(PushKey(KeyEnter));
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  // The scan code still counts as a key waiting, so a flush loop reads it too.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), ScanPgUp);
  EXPECT_EQ(ReadKey(), KeyEnter);
  EXPECT_FALSE(KeyBuffered());
}

TEST_F(KeyboardTest, TheBufferHoldsSixteenKeysAndDropsTheRest) {
  // Extended keys take one entry each, like the PC's buffer.
  for (int i = 0; i < KeyBufferSize; ++i) {
    const bool pushed = i % 2 ? PushExtendedKey(uint8_t(ScanF1 + i / 2)) : PushKey(uint8_t('a' + i));
    ASSERT_TRUE(pushed) << "key " << i;
  }
  EXPECT_FALSE(PushKey('z'));
  EXPECT_FALSE(PushExtendedKey(ScanDel));
  for (int i = 0; i < KeyBufferSize; ++i) {
    if (i % 2) {
      ASSERT_EQ(ReadKey(), 0) << "key " << i;
      ASSERT_EQ(ReadKey(), ScanF1 + i / 2) << "key " << i;
    } else {
      ASSERT_EQ(ReadKey(), 'a' + i) << "key " << i;
    }
  }
  EXPECT_FALSE(KeyBuffered());
  // Room again once read; the ring wraps.
  for (int i = 0; i < KeyBufferSize; ++i) ASSERT_TRUE(PushKey(uint8_t('A' + i)));
  EXPECT_EQ(ReadKey(), 'A');
}

TEST_F(KeyboardTest, TypedKeysBeyondTheBufferWaitBehindItInOrder) {
  // A pasted file name of 39 characters and its Enter: nothing may be lost,
  // although the buffer holds only sixteen keys at a time.
  const std::string typed = "a-catalogue-with-a-long-name-of-39-chars";
  for (char ch : typed) ASSERT_TRUE(DeliverKey(uint8_t(ch)));
  ASSERT_TRUE(DeliverExtendedKey(ScanEnd));
  ASSERT_TRUE(DeliverKey(KeyEnter));
  EXPECT_FALSE(PushKey('!')) << "the buffer itself is still full";
  std::string read;
  for (size_t i = 0; i < typed.size(); ++i) read += char(ReadKey());
  EXPECT_EQ(read, typed);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), ScanEnd);
  EXPECT_EQ(ReadKey(), KeyEnter);
  EXPECT_FALSE(KeyBuffered());
}

TEST_F(KeyboardTest, TheQueueBehindTheBufferIsBoundedAndResetEmptiesIt) {
  int delivered = 0;
  for (int i = 0; i < 10 * (KeyBufferSize + KeyQueueBehindBuffer); ++i) delivered += DeliverKey('k');
  EXPECT_EQ(delivered, KeyBufferSize + KeyQueueBehindBuffer) << "a flood of keys cannot grow memory";
  int read = 0;
  while (KeyBuffered()) read += ReadKey() == 'k';
  EXPECT_EQ(read, KeyBufferSize + KeyQueueBehindBuffer);

  for (int i = 0; i < 100; ++i) DeliverKey('x');
  ResetKeyboard();
  EXPECT_FALSE(KeyBuffered());
  EXPECT_TRUE(DeliverKey('y'));
  EXPECT_EQ(ReadKey(), 'y');
}

TEST_F(KeyboardTest, ResetForgetsKeysAndAHalfReadExtendedKey) {
  PushExtendedKey(ScanUp);
  PushKey('x');
  EXPECT_EQ(ReadKey(), 0);
  ResetKeyboard();
  EXPECT_FALSE(KeyBuffered());
  EXPECT_THROW(ReadKey(), NoKeyQueued);
}

// A backend that still holds keys the user typed, one for each look, and
// notes how long each look was allowed to wait.
class HoldingBackend : public Backend {
 public:
  void Present() override { ++presents; }
  void WaitForInput(int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (held > 0) DeliverKey(uint8_t('0' + held--));
  }
  int held = 2;
  int presents = 0;
  std::vector<int> waits;
};

TEST_F(KeyboardTest, DroppingTypedKeysEmptiesEverythingWithoutWaitingOrPresenting) {
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");  // where a poll would pace the animation
  HoldingBackend backend;
  SetBackend(&backend);
  PushExtendedKey(ScanPgUp);
  EXPECT_EQ(ReadKey(), 0);                                                      // its scan code still to come
  for (char ch : std::string(KeyBufferSize + 3, 'k')) DeliverKey(uint8_t(ch));  // three behind the buffer
  DropTypedKeys();
  EXPECT_FALSE(KeyBuffered());
  EXPECT_EQ(backend.held, 0) << "what the backend held was typed before, too";
  EXPECT_EQ(backend.waits, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(backend.presents, 0);
  SetBackend(nullptr);
  CloseGraph();
}

TEST_F(KeyboardTest, TerminationIsActedOnAtThePollThroughTheHandler) {
  struct Ended {};
  SetTerminationHandler([] { throw Ended{}; });
  PushKey('a');
  RequestTermination();
  EXPECT_THROW(KeyPressed(), Ended);
  // Acted on once: the request is used up.
  EXPECT_TRUE(KeyPressed());
  RequestTermination();
  EXPECT_THROW(ReadKey(), Ended);
}

TEST(SpeedTest, CtrlF11AndCtrlF12StepThroughTheLadderBetweenOneAndUnlimited) {
  HeadlessStart();
  EXPECT_EQ(IterationsPerSecond(), 60);
  ChangeSpeed(true);
  EXPECT_EQ(IterationsPerSecond(), 30);
  for (int i = 0; i < 20; ++i) ChangeSpeed(true);
  EXPECT_EQ(IterationsPerSecond(), 1);
  int last = 1;
  for (int i = 0; i < 40 && IterationsPerSecond() != 0; ++i) {
    ChangeSpeed(false);
    const int now = IterationsPerSecond();
    if (now != 0) {
      EXPECT_GT(now, last);
    }
    last = now;
  }
  EXPECT_EQ(IterationsPerSecond(), 0);
  ChangeSpeed(false);
  EXPECT_EQ(IterationsPerSecond(), 0);
  ChangeSpeed(true);
  EXPECT_GT(IterationsPerSecond(), 60);
  HeadlessStart();
  EXPECT_EQ(IterationsPerSecond(), 60);
}

}  // namespace
