#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

PcKey K(uint8_t code) { return {false, code}; }
PcKey X(uint8_t scan) { return {true, scan}; }
// An extended key typed with Ctrl and Alt, or Ctrl and Shift, together.
PcKey XCtrlAlt(uint8_t scan) {
  PcKey key{true, scan};
  key.ctrlAlt = true;
  return key;
}
PcKey XCtrlShift(uint8_t scan) {
  PcKey key{true, scan};
  key.ctrlShift = true;
  return key;
}

std::string Shown(const std::vector<PcKey>& keys) {
  std::string s;
  for (const PcKey& k : keys) s += (k.extended ? "0," : "") + std::to_string(k.code) + " ";
  return s;
}

std::string Escaped(std::string_view bytes) {
  std::string s;
  for (char c : bytes) {
    uint8_t b = uint8_t(c);
    if (b == 0x1b) s += "ESC";
    else if (b < 0x20 || b >= 0x7f) s += "\\x" + std::to_string(b);
    else s += c;
  }
  return s;
}

struct DecodeCase {
  std::string bytes;
  std::vector<PcKey> keys;
};

// Complete input, as terminals send it in one piece.
// clang-format off
const DecodeCase CompleteCases[] = {
    {"a", {K('a')}},
    {"Az~ ", {K('A'), K('z'), K('~'), K(' ')}},
    {"\r", {K(KeyEnter)}},
    {"\n", {K(KeyEnter)}},
    {"\x7f", {K(KeyBackspace)}},
    {"\b", {K(KeyBackspace)}},
    {"\t", {K(KeyTab)}},
    {"\x03", {K(3)}},  // Ctrl-C is a key, the program has its own Quit
    {std::string("\0", 1), {X(ScanCtrlAt)}},
    // Cursor keys: CSI (normal mode), SS3 (application mode).
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {X(ScanUp), X(ScanDown), X(ScanRight), X(ScanLeft)}},
    {"\x1bOA\x1bOB\x1bOC\x1bOD", {X(ScanUp), X(ScanDown), X(ScanRight), X(ScanLeft)}},
    {"\x1b[H\x1b[F\x1bOH\x1bOF", {X(ScanHome), X(ScanEnd), X(ScanHome), X(ScanEnd)}},
    // xterm and VTE, tmux, the Linux console (1~ and 4~), rxvt (7~ and 8~).
    {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {X(ScanHome), X(ScanEnd), X(ScanHome), X(ScanEnd)}},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(ScanIns), X(ScanDel), X(ScanPgUp), X(ScanPgDn)}},
    // Function keys: xterm's SS3 F1-F4, rxvt's 11~-14~, the Linux console's [[A-E.
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4)}},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4)}},
    {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4), X(ScanF5)}},
    {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {X(ScanF5), X(ScanF6), X(ScanF7), X(ScanF8), X(ScanF9), X(ScanF10)}},
    {"\x1b[23~\x1b[24~", {X(ScanF11), X(ScanF12)}},
    // Modifiers as xterm encodes them (1 + Shift 1, Alt 2, Ctrl 4), giving the
    // PC's codes for those combinations; Shift with an arrow is the arrow.
    {"\x1b[1;2A\x1b[1;5D\x1b[1;3C", {X(ScanUp), X(ScanCtrlLeft), X(ScanAltRight)}},
    // SS3 with the modifier as its only parameter (as some terminals send it),
    // or after a 1.
    {"\x1bO5A\x1bO1;5A\x1bO3D", {X(ScanCtrlUp), X(ScanCtrlUp), X(ScanAltLeft)}},
    // Meta (8) counts as Alt, and Alt goes before Ctrl and Shift.
    {"\x1b[1;9A\x1b[1;10A\x1b[1;13A", {X(ScanAltUp), X(ScanAltUp), XCtrlAlt(ScanAltUp)}},
    // Ctrl+Alt gives Alt's code and Ctrl+Shift Ctrl's, told apart from Alt and
    // Ctrl alone (Ctrl+Alt+F5 and Ctrl+Shift+F5 record an animation).
    {"\x1b[15;7~\x1b[15;3~\x1b[15;6~\x1b[15;5~",
     {XCtrlAlt(ScanAltF5), X(ScanAltF5), XCtrlShift(ScanCtrlF5), X(ScanCtrlF5)}},
    {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {X(ScanCtrlHome), X(ScanCtrlEnd), X(ScanCtrlPgUp), X(ScanCtrlPgDn)}},
    {"\x1b[1;2P\x1b[1;5P\x1b[1;3P", {X(ScanShiftF1), X(ScanCtrlF1), X(ScanAltF1)}},
    {"\x1b[23;5~\x1b[24;5~", {X(ScanCtrlF11), X(ScanCtrlF12)}},
    {"\x1b[23;2~\x1b[24;3~", {X(ScanShiftF11), X(ScanAltF12)}},
    // rxvt: ^ for Ctrl, $ for Shift, lower-case finals for modified arrows.
    {"\x1b[23^\x1b[24^\x1b[24$", {X(ScanCtrlF11), X(ScanCtrlF12), X(ScanShiftF12)}},
    {"\x1bOd\x1bOc\x1b[a", {X(ScanCtrlLeft), X(ScanCtrlRight), X(ScanUp)}},
    // Esc, then Up, in one read: not rxvt's Alt+Up, which the program never uses.
    {"\x1b\x1b[A", {K(KeyEsc), X(ScanUp)}},
    {"\x1b\x1bOA", {K(KeyEsc), X(ScanUp)}},
    {"\x1b\x1b[1;5C", {K(KeyEsc), X(ScanCtrlRight)}},
    {"\x1b\x1b\x1b[B", {K(KeyEsc), K(KeyEsc), X(ScanDown)}},
    {"\x1b[Z", {X(ScanShiftTab)}},
    // Alt with a letter or a digit; Esc before anything else is Esc.
    {"\x1bx\x1bQ\x1b" "1", {X(ScanAltX), X(ScanAltQ), X(ScanAlt1)}},
    {"\x1b\r", {K(KeyEsc), K(KeyEnter)}},
    {"\x1b*", {K(KeyEsc), K('*')}},
    // Keypad in application mode.
    {"\x1bOM\x1bOp\x1bOy\x1bOk", {K(KeyEnter), K('0'), K('9'), K('+')}},
    // UTF-8 that code page 437 has arrives as its code; the rest is dropped.
    {"\xc3\xa9", {K(0x82)}},            // é
    {"\xc3\xbc\xc2\xa3", {K(0x81), K(0x9c)}},  // ü £
    {"\xe2\x94\x80", {K(0xc4)}},        // ─
    {"\xe2\x82\xac", {}},               // € is not in code page 437
    {"\xf0\x9f\x98\x80x", {K('x')}},    // an emoji
    // The symbols that code page 437 draws for the control codes are not typed
    // as those codes: a typed note or arrow must not be Enter or Esc.
    {"\xe2\x99\xaa", {}},               // the note, drawn for 13 (Enter)
    {"\xe2\x86\x90", {}},               // the left arrow, drawn for 27 (Esc)
    {"\xe2\x97\x98", {}},               // the inverse bullet, drawn for 8 (Backspace)
    {"\xe2\x98\xba\xe2\x8c\x82", {}},  // the face (1) and the house (127)
    {"\xc2\xa0", {K(0xff)}},            // the no-break space is code 255
    // Broken or unknown input is dropped and does not swallow what follows.
    {"\xc3x", {K('x')}},
    {"\xff\xc0\x80y", {K('y')}},
    {"\xed\xa0\x80z", {K('z')}},        // a UTF-16 surrogate
    {"\xe0\x83\xa9z", {K('z')}},        // e acute spelt overlong in three bytes
    {"\xf0\x80\x83\xa9z", {K('z')}},    // and in four
    {"\x1b[99~q", {K('q')}},
    {"\x1b[?1;2c\x1b[<0;10;5m\x1b[I" "w", {K('w')}},
    {"\x1b[1;5X" "e", {K('e')}},
};
// clang-format on

TEST(TerminalKeyDecoder, CompleteInputGivesPcKeys) {
  for (const DecodeCase& c : CompleteCases) {
    std::vector<PcKey> keys;
    size_t used = DecodeKeys(c.bytes, false, keys);
    EXPECT_EQ(used, c.bytes.size()) << Escaped(c.bytes);
    EXPECT_EQ(Shown(keys), Shown(c.keys)) << Escaped(c.bytes);
  }
}

PcKey Mouse(MouseAction action, int column, int row, MouseButton button = MouseButton::None) {
  PcKey key;
  key.isMouse = true;
  key.mouse.action = action;
  key.mouse.button = button;
  key.mouse.column = column;
  key.mouse.row = row;
  return key;
}

// Mouse reports in the SGR encoding (ESC [ < button ; column ; row M or m),
// and in the older one that a terminal or multiplexer without SGR reports
// sends: ESC [ M and three bytes, each its value plus 32, whatever bytes they
// turn out to be. They are mouse events or nothing, never typed keys.
TEST(TerminalKeyDecoder, MouseReports) {
  using enum MouseAction;
  // clang-format off
  const DecodeCase cases[] = {
      {"\x1b[<0;10;5M", {Mouse(Press, 10, 5, MouseButton::Left)}},
      {"\x1b[<1;1;1M", {Mouse(Press, 1, 1, MouseButton::Middle)}},
      {"\x1b[<2;80;25M", {Mouse(Press, 80, 25, MouseButton::Right)}},
      // Shift, Meta and Ctrl with a button change nothing.
      {"\x1b[<20;3;4M", {Mouse(Press, 3, 4, MouseButton::Left)}},
      {"\x1b[<64;7;8M", {Mouse(WheelUp, 7, 8)}},
      {"\x1b[<65;7;8M", {Mouse(WheelDown, 7, 8)}},
      {"\x1b[<80;7;8M", {Mouse(WheelUp, 7, 8)}},       // Ctrl with the wheel
      {"\x1b[<35;200;60M", {Mouse(Move, 200, 60)}},     // a move with no button held
      {"\x1b[<32;12;3M", {Mouse(Move, 12, 3)}},         // a drag with the left button
      // Releases, sideways wheels and a press that names no button are dropped.
      {"\x1b[<0;10;5m", {}},
      {"\x1b[<66;1;1M\x1b[<67;1;1M", {}},
      {"\x1b[<3;1;1M", {}},
      {"\x1b[<0;0;5M\x1b[<0;5;0M", {}},
      // Keys around a report keep their order.
      {"a\x1b[<0;2;3M\x1b[Ab", {K('a'), Mouse(Press, 2, 3, MouseButton::Left), X(ScanUp), K('b')}},
      // The older encoding: the same events.
      {"\x1b[M !!", {Mouse(Press, 1, 1, MouseButton::Left)}},
      {"\x1b[M!+%", {Mouse(Press, 11, 5, MouseButton::Middle)}},
      {"\x1b[M\"p9", {Mouse(Press, 80, 25, MouseButton::Right)}},
      {"\x1b[M4#$", {Mouse(Press, 3, 4, MouseButton::Left)}},
      {"\x1b[M`'(", {Mouse(WheelUp, 7, 8)}},
      {"\x1b[Ma'(", {Mouse(WheelDown, 7, 8)}},
      {"\x1b[MC**", {Mouse(Move, 10, 10)}},
      {"\x1b[M@,#", {Mouse(Move, 12, 3)}},
      {"\x1b[MCB5", {Mouse(Move, 34, 21)}},
      // Its bytes go on past 127 up to 223, the farthest cell it names.
      {"\x1b[M \x80\xff", {Mouse(Press, 96, 223, MouseButton::Left)}},
      // A release (button 3), sideways wheels, and a cell it cannot name (0:
      // past its end) or that lies before the first are dropped.
      {"\x1b[M#!!\x1b[MC**", {Mouse(Move, 10, 10)}},
      {"\x1b[Mb!!\x1b[Mc!!", {}},
      {std::string("\x1b[M \0!\x1b[M !\0", 12), {}},
      {"\x1b[M \x1f!\x1b[M\x10!!", {}},
      // Bytes that would begin a key are coordinates here.
      {"\x1b[M\x1b\x1b[\x1b[M \r\x7f", {}},
      {"a\x1b[M !!\x1b[Ab", {K('a'), Mouse(Press, 1, 1, MouseButton::Left), X(ScanUp), K('b')}},
  };
  // clang-format on
  for (const DecodeCase& c : cases) {
    std::vector<PcKey> keys;
    EXPECT_EQ(DecodeKeys(c.bytes, false, keys), c.bytes.size()) << Escaped(c.bytes);
    EXPECT_EQ(keys, c.keys) << Escaped(c.bytes);
  }
  // A report split across reads waits for its end.
  for (const DecodeCase& c : {DecodeCase{"\x1b[<0;120;45M", {Mouse(Press, 120, 45, MouseButton::Left)}},
                              DecodeCase{"\x1b[M\"xy", {Mouse(Press, 88, 89, MouseButton::Right)}}}) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      std::string pending = c.bytes.substr(0, cut);
      std::vector<PcKey> keys;
      pending.erase(0, DecodeKeys(pending, false, keys));
      EXPECT_TRUE(keys.empty()) << Escaped(c.bytes) << " cut at " << cut;
      pending += c.bytes.substr(cut);
      pending.erase(0, DecodeKeys(pending, false, keys));
      EXPECT_EQ(keys, c.keys) << Escaped(c.bytes) << " cut at " << cut;
    }
  }
}

struct PartialCase {
  std::string bytes;
  size_t used;                  // before the time-out
  std::vector<PcKey> keys;      // before the time-out
  std::vector<PcKey> timedOut;  // what the rest gives when nothing more comes
};

// Input that stops in the middle of a key: the beginning waits for the rest,
// unless the caller says that the rest did not come in time.
const PartialCase PartialCases[] = {
    {"\x1b", 0, {}, {K(KeyEsc)}},
    {"a\x1b", 1, {K('a')}, {K(KeyEsc)}},
    {"\x1b[", 0, {}, {K(KeyEsc), K('[')}},
    {"\x1b[1;5", 0, {}, {K(KeyEsc), K('['), K('1'), K(';'), K('5')}},
    {"\x1bO", 0, {}, {K(KeyEsc), K('O')}},
    {"\x1b[[", 0, {}, {K(KeyEsc), K('['), K('[')}},
    {"\x1b\x1b", 1, {K(KeyEsc)}, {K(KeyEsc)}},
    // A mouse report broken off types nothing.
    {"\x1b[M", 0, {}, {}},
    {"\x1b[M !", 0, {}, {}},
    {"x\xc3", 1, {K('x')}, {}},
    {"\xe2\x94", 0, {}, {}},
};

TEST(TerminalKeyDecoder, PartialInputWaitsOrTimesOut) {
  for (const PartialCase& c : PartialCases) {
    std::vector<PcKey> keys;
    size_t used = DecodeKeys(c.bytes, false, keys);
    EXPECT_EQ(used, c.used) << Escaped(c.bytes);
    EXPECT_EQ(Shown(keys), Shown(c.keys)) << Escaped(c.bytes);
    std::vector<PcKey> late;
    EXPECT_EQ(DecodeKeys(std::string_view(c.bytes).substr(used), true, late), c.bytes.size() - used)
        << Escaped(c.bytes);
    EXPECT_EQ(Shown(late), Shown(c.timedOut)) << Escaped(c.bytes);
  }
}

// A sequence split across reads gives the same key as when it came whole.
TEST(TerminalKeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  const std::string whole = "\x1b[24;5~\x1bOP\xe2\x94\x80";
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    std::string pending = whole.substr(0, cut);
    std::vector<PcKey> keys;
    pending.erase(0, DecodeKeys(pending, false, keys));
    pending += whole.substr(cut);
    pending.erase(0, DecodeKeys(pending, false, keys));
    EXPECT_TRUE(pending.empty()) << "cut at " << cut;
    EXPECT_EQ(Shown(keys), Shown({X(ScanCtrlF12), X(ScanF1), K(0xc4)})) << "cut at " << cut;
  }
}

// A flood of parameter bytes is never kept waiting: it is dropped as far as
// the longest key's sequence, the same bytes however the reads split it, and
// what follows is read as it stands.
TEST(TerminalKeyDecoder, AnOverlongSequenceIsCutWhereverTheReadsSplitIt) {
  for (const std::string& tail : {std::string(76, '1'), std::string(76, '1') + "A"}) {
    const std::string flood = "\x1b[" + std::string(23, '1') + tail;
    std::vector<PcKey> whole;
    EXPECT_EQ(DecodeKeys(flood, false, whole), flood.size());
    std::vector<PcKey> expected;
    for (char c : tail) expected.push_back(K(uint8_t(c)));
    EXPECT_EQ(Shown(whole), Shown(expected));
    for (size_t cut = 1; cut < flood.size(); ++cut) {
      std::string pending = flood.substr(0, cut);
      std::vector<PcKey> keys;
      pending.erase(0, DecodeKeys(pending, false, keys));
      pending += flood.substr(cut);
      pending.erase(0, DecodeKeys(pending, false, keys));
      EXPECT_TRUE(pending.empty()) << "cut at " << cut;
      EXPECT_EQ(Shown(keys), Shown(whole)) << "cut at " << cut;
    }
  }
}

// Any bytes at all: the decoder never reads past them, keeps at most the
// beginning of one key, and given the time-out uses everything.
TEST(TerminalKeyDecoder, RandomBytesAreDecodedOrDropped) {
  std::mt19937 random(11);
  const char alphabet[] = "\x1b[O;~0123456789ABCDHFPQRSZabcd^$@?<M\x7f\r\n\xc3\xa9\xe2\x94\x80\xf0\x9f\xff";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, '\0');
    for (char& b : bytes) b = random() % 4 ? alphabet[random() % (sizeof alphabet - 1)] : char(random());
    std::vector<PcKey> keys;
    const size_t used = DecodeKeys(bytes, false, keys);
    ASSERT_LE(used, bytes.size()) << Escaped(bytes);
    ASSERT_LE(bytes.size() - used, 26u) << Escaped(bytes);  // no longer than the longest key kept
    ASSERT_LE(keys.size(), bytes.size()) << Escaped(bytes);
    const std::string rest = bytes.substr(used);
    ASSERT_EQ(DecodeKeys(rest, true, keys), rest.size()) << Escaped(bytes);
  }
}

}  // namespace
