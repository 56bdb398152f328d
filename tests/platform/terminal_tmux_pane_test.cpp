#include "platform/terminal/tmux_pane.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlaceCase {
  std::string answer;
  bool known;
  int column, row;
};

// tmux's answers to TmuxPanePlaceFormat: left, top, status, its position,
// the window's width and height, the client's.
TEST(TmuxPane, ThePanesPlaceOnTheTerminalOutside) {
  const PlaceCase cases[] = {
      {"0 0 on bottom 80 24 80 25\n", true, 0, 0},
      {"26 0 on top 110 31 110 32\n", true, 26, 1},     // beside a pane, under the status line
      {"0 13 2 top 80 23 80 25\n", true, 0, 15},        // two status lines
      {"41 12 off top 120 40 120 40\n", true, 41, 12},  // no status line
      {"5 3 on bottom 80 20 100 30", true, 5, 3},       // a window smaller than the client's room
      {"0 0 on top 200 49 120 50\n", false, 0, 0},      // wider than the client: panned
      {"0 0 on bottom 80 25 80 25\n", false, 0, 0},     // taller than the room the status leaves
      {"0 0 on top 80 24 80\n", false, 0, 0},           // cut short
      {"0 0 on top 80 24 80 25 9\n", false, 0, 0},      // more than asked
      {"0 0 on middle 80 24 80 25\n", false, 0, 0},
      {"-1 0 on top 80 24 80 25\n", false, 0, 0},
      {"0 0 x1 top 80 24 80 25\n", false, 0, 0},
      {"", false, 0, 0},
      {"no server running on /tmp/tmux-0/default\n", false, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    int column = -1, row = -1;
    EXPECT_EQ(ReadTmuxPanePlace(c.answer, column, row), c.known) << c.answer;
    if (c.known) {
      EXPECT_EQ(column, c.column) << c.answer;
      EXPECT_EQ(row, c.row) << c.answer;
    }
  }
}

}  // namespace
