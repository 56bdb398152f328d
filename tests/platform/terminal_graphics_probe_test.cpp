// The terminal's answers to the graphics queries, taken out of its input
// before the key decoder sees it: a table of what terminals answer, in the
// reads it arrives in.
#include "platform/terminal/graphics_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReplyCase {
  const char* name;
  std::vector<std::string> reads;  // what each read of the terminal brings
  bool sixel, kitty, attributesCame;
  CellSize cell;
  std::string keys;  // what is left for the key decoder, in order
};

// What the backend does with each read: the bytes are added, the replies
// taken out, the bytes before a reply still coming decoded as keys.
void Feed(const ReplyCase& c, TerminalReplies& replies, std::string& keys) {
  std::string pending;
  for (const std::string& read : c.reads) {
    pending += read;
    const size_t held = TakeTerminalReplies(pending, true, replies);
    const size_t keyBytes = std::min(held, pending.size());
    keys += pending.substr(0, keyBytes);
    pending.erase(0, keyBytes);
  }
  keys += pending;
}

TEST(GraphicsProbe, RepliesAreTakenOutOfTheInput) {
#define KITTY_OK "\x1b_Gi=31;OK\x1b\\"
  // clang-format off
  const ReplyCase cases[] = {
      {"xterm -ti vt340: sixel", {"\x1b[?63;1;2;4;6;9;15;16;22;28c"}, true, false, true, {}, ""},
      {"kitty: its answer, cell size and attributes",
       {KITTY_OK "\x1b[6;20;10t\x1b[4;500;800t\x1b[?62;22c"}, false, true, true, {10, 20}, ""},
      {"both (WezTerm, Konsole)", {KITTY_OK "\x1b[6;16;8t\x1b[?62;4;22c"}, true, true, true, {8, 16}, ""},
      {"neither (tmux, VTE)", {"\x1b[?1;2c"}, false, false, true, {}, ""},
      {"no answer within the wait", {}, false, false, false, {}, ""},
      {"a reply split over reads",
       {"\x1b_Gi=3", "1;OK\x1b", "\\\x1b[6;2", "0;10t\x1b[?6", "2;4c"}, true, true, true, {10, 20}, ""},
      {"keys typed among the replies",
       {"a\x1b[?62;", "4cb\x1b[A", "\x1b[6;20;10tc"}, true, false, true, {10, 20}, "ab\x1b[Ac"},
      {"another image's answer or an error is no kitty", {"\x1b_Gi=7;OK\x1b\\\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?1;2c"},
       false, false, true, {}, ""},
      {"keys that look like the start of a reply stay keys", {"\x1b[6;5~\x1b[4~\x1b[6~"}, false, false, false, {},
       "\x1b[6;5~\x1b[4~\x1b[6~"},
  };
  // clang-format on
#undef KITTY_OK
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalReplies replies;
    std::string keys;
    Feed(c, replies, keys);
    EXPECT_EQ(replies.sixel, c.sixel);
    EXPECT_EQ(replies.kitty, c.kitty);
    EXPECT_EQ(replies.attributesCame, c.attributesCame);
    EXPECT_EQ(replies.cell.width, c.cell.width);
    EXPECT_EQ(replies.cell.height, c.cell.height);
    EXPECT_EQ(keys, c.keys);
  }
}

// A reply begun is held back from the keys while replies are awaited; once
// they are not, what comes is the decoder's (which waits for a key's rest).
TEST(GraphicsProbe, AReplyBegunIsHeldOnlyWhileRepliesAreAwaited) {
  TerminalReplies replies;
  std::string bytes = "x\x1b[?62;4";
  EXPECT_EQ(TakeTerminalReplies(bytes, true, replies), 1u);
  EXPECT_EQ(bytes, "x\x1b[?62;4");
  EXPECT_EQ(TakeTerminalReplies(bytes, false, replies), std::string::npos);
  // A lone ESC may be the Esc key: never held.
  bytes = std::string(1, '\x1b');
  EXPECT_EQ(TakeTerminalReplies(bytes, true, replies), std::string::npos);
}

TEST(GraphicsProbe, TheCellSizeComesFromTheRepliesElseTheWindowSize) {
  TerminalReplies replies;
  EXPECT_FALSE(CellSizeOf(replies, 80, 25, 0, 0).Known());
  // Debian's xterm answers neither XTWINOPS query, but fills in the pixels
  // of the window size (with its border).
  CellSize cell = CellSizeOf(replies, 80, 25, 804, 504);
  EXPECT_EQ(cell.width, 10);
  EXPECT_EQ(cell.height, 20);
  replies.areaWidth = 640, replies.areaHeight = 400;
  cell = CellSizeOf(replies, 80, 25, 804, 504);
  EXPECT_EQ(cell.width, 8);
  EXPECT_EQ(cell.height, 16);
  replies.cell = {9, 18};
  cell = CellSizeOf(replies, 80, 25, 804, 504);
  EXPECT_EQ(cell.width, 9);
  EXPECT_EQ(cell.height, 18);
}

TEST(GraphicsProbe, QueriesThroughTmuxGoWrappedAndTheWishIsRead) {
  EXPECT_EQ(TmuxPassthrough("\x1b[c"), "\x1bPtmux;\x1b\x1b[c\x1b\\");
  const std::string plain = GraphicsQueries(false);
  EXPECT_EQ(plain.substr(plain.size() - 3), "\x1b[c");  // the fence comes last
  EXPECT_EQ(GraphicsQueries(true), TmuxPassthrough(plain));
  struct Wish {
    const char* setting;
    GraphicsWish wish;
  };
  const Wish wishes[] = {{nullptr, GraphicsWish::Ask},
                         {"sixel", GraphicsWish::Sixel},
                         {"kitty", GraphicsWish::Kitty},
                         {"braille", GraphicsWish::Braille},
                         {"halfblock", GraphicsWish::HalfBlock},
                         {"SIXEL", GraphicsWish::Ask},
                         {"", GraphicsWish::Ask}};
  for (const Wish& w : wishes)
    EXPECT_EQ(GraphicsWishOf(w.setting), w.wish) << (w.setting ? w.setting : "unset");
}

}  // namespace
