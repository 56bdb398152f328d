#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/mouse.h"

namespace {

class MouseQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessStart(); }
};

// Reads one mouse event the way a screen does: 0, ScanMouse, then the event.
MouseEvent ReadMouse() {
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(MouseEventToCome());
  EXPECT_EQ(ReadKey(), ScanMouse);
  EXPECT_FALSE(MouseEventToCome());
  return TakeMouseEvent();
}

TEST_F(MouseQueueTest, EventsTakeTheirPlaceAmongTheKeys) {
  WantMouse(MouseClicks);
  ASSERT_TRUE(DeliverKey('a'));
  ASSERT_TRUE(DeliverMouse(AtCell(MouseAction::Press, 12, 7, MouseButton::Right)));
  ASSERT_TRUE(DeliverExtendedKey(ScanUp));
  EXPECT_EQ(ReadKey(), 'a');
  const MouseEvent e = ReadMouse();
  EXPECT_EQ(e.action, MouseAction::Press);
  EXPECT_EQ(e.button, MouseButton::Right);
  EXPECT_EQ(e.column, 12);
  EXPECT_EQ(e.row, 7);
  // An ordinary extended key is not taken for a mouse event.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_FALSE(MouseEventToCome());
  EXPECT_EQ(ReadKey(), ScanUp);
}

TEST_F(MouseQueueTest, OnlyTheKindsAScreenReadsAreDelivered) {
  struct Case {
    uint8_t interest;
    MouseAction action;
    bool delivered;
  };
  const Case cases[] = {
      {0, MouseAction::Press, false},
      {0, MouseAction::Move, false},
      {MouseClicks, MouseAction::Press, true},
      {MouseClicks, MouseAction::Move, false},
      {MouseClicks, MouseAction::WheelUp, false},
      {MouseWheel, MouseAction::WheelDown, true},
      {MouseWheel, MouseAction::Press, false},
      {MouseMotion, MouseAction::Move, true},
      {MouseClicks | MouseMotion, MouseAction::Move, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.interest) * 10 + int(c.action));
    HeadlessStart();
    WantMouse(c.interest);
    EXPECT_EQ(DeliverMouse(AtCell(c.action, 1, 1)), c.delivered);
    EXPECT_EQ(KeyBuffered(), c.delivered);
  }
}

TEST_F(MouseQueueTest, AMoveReplacesTheMoveWaitingBeforeIt) {
  WantMouse(MouseClicks | MouseMotion);
  for (int column = 1; column <= 500; ++column) DeliverMouse(AtCell(MouseAction::Move, column % 80 + 1, 3));
  DeliverMouse(AtCell(MouseAction::Press, 9, 9, MouseButton::Left));
  DeliverMouse(AtCell(MouseAction::Move, 10, 9));
  DeliverMouse(AtCell(MouseAction::Move, 11, 9));
  EXPECT_EQ(ReadMouse().column, 500 % 80 + 1);
  EXPECT_EQ(ReadMouse().action, MouseAction::Press);
  // The press between them keeps the moves after it apart from the ones before.
  EXPECT_EQ(ReadMouse().column, 11);
  EXPECT_FALSE(KeyBuffered());
}

TEST_F(MouseQueueTest, NarrowingTheInterestDropsWaitingEventsNoLongerWanted) {
  WantMouse(MouseClicks | MouseMotion);
  DeliverKey('x');
  DeliverMouse(AtCell(MouseAction::Move, 4, 4));
  DeliverMouse(AtCell(MouseAction::Press, 5, 5, MouseButton::Left));
  DeliverKey('y');
  EXPECT_EQ(WantMouse(MouseClicks), MouseClicks | MouseMotion);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadMouse().column, 5);
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_FALSE(KeyBuffered());
}

TEST_F(MouseQueueTest, AFloodOfClicksIsBoundedLikeTyping) {
  WantMouse(MouseClicks);
  int delivered = 0;
  for (int i = 0; i < 1000; ++i)
    delivered += DeliverMouse(AtCell(MouseAction::Press, 1, 1, MouseButton::Left));
  EXPECT_EQ(delivered, KeyBufferSize + KeyQueueBehindBuffer);
}

TEST_F(MouseQueueTest, DroppingTypedKeysDropsTheMouseButKeepsTheInterest) {
  WantMouse(MouseClicks);
  DeliverMouse(AtCell(MouseAction::Press, 1, 1, MouseButton::Left));
  DropTypedKeys();
  EXPECT_FALSE(KeyBuffered());
  EXPECT_EQ(MouseWanted(), MouseClicks);
}

TEST_F(MouseQueueTest, AScriptedEventTheScreenDoesNotReadIsDropped) {
  WantMouse(MouseClicks);
  PointAtCell(3, 3, 0);
  ClickCell(4, 4, MouseButton::Left, 0);
  EXPECT_EQ(ReadMouse().column, 4);
}

}  // namespace
