#include "platform/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

constexpr char Esc = '\x1b';

// Modifier bits as xterm numbers them (its parameter is 1 + these bits).
constexpr int ShiftMod = 1, AltMod = 2, CtrlMod = 4, MetaMod = 8;

// The terminal keys that map onto PC extended keys, with the scan code the PC
// gives for the key alone, with Shift, with Ctrl and with Alt.
// clang-format off
enum TermKey { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del,
               F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };
// clang-format on
struct ScanSet {
  uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<ScanSet, 22> PcScans = {{
    {ScanUp, ScanUp, ScanCtrlUp, ScanAltUp},
    {ScanDown, ScanDown, ScanCtrlDown, ScanAltDown},
    {ScanRight, ScanRight, ScanCtrlRight, ScanAltRight},
    {ScanLeft, ScanLeft, ScanCtrlLeft, ScanAltLeft},
    {ScanHome, ScanHome, ScanCtrlHome, ScanAltHome},
    {ScanEnd, ScanEnd, ScanCtrlEnd, ScanAltEnd},
    {ScanPgUp, ScanPgUp, ScanCtrlPgUp, ScanAltPgUp},
    {ScanPgDn, ScanPgDn, ScanCtrlPgDn, ScanAltPgDn},
    {ScanIns, ScanIns, ScanCtrlIns, ScanAltIns},
    {ScanDel, ScanDel, ScanCtrlDel, ScanAltDel},
    {ScanF1, ScanShiftF1, ScanCtrlF1, ScanAltF1},
    {ScanF2, ScanShiftF2, ScanCtrlF2, ScanAltF2},
    {ScanF3, ScanShiftF3, ScanCtrlF3, ScanAltF3},
    {ScanF4, ScanShiftF4, ScanCtrlF4, ScanAltF4},
    {ScanF5, ScanShiftF5, ScanCtrlF5, ScanAltF5},
    {ScanF6, ScanShiftF6, ScanCtrlF6, ScanAltF6},
    {ScanF7, ScanShiftF7, ScanCtrlF7, ScanAltF7},
    {ScanF8, ScanShiftF8, ScanCtrlF8, ScanAltF8},
    {ScanF9, ScanShiftF9, ScanCtrlF9, ScanAltF9},
    {ScanF10, ScanShiftF10, ScanCtrlF10, ScanAltF10},
    {ScanF11, ScanShiftF11, ScanCtrlF11, ScanAltF11},
    {ScanF12, ScanShiftF12, ScanCtrlF12, ScanAltF12},
}};

// The BIOS reports Alt before Ctrl before Shift.
PcKey ExtendedKey(TermKey key, int mods) {
  const ScanSet& scans = PcScans[key];
  uint8_t scan = scans.plain;
  if (mods & (AltMod | MetaMod)) scan = scans.alt;
  else if (mods & CtrlMod) scan = scans.ctrl;
  else if (mods & ShiftMod) scan = scans.shift;
  PcKey pc{true, scan};
  pc.ctrlAlt = (mods & CtrlMod) && (mods & (AltMod | MetaMod));
  pc.ctrlShift = (mods & CtrlMod) && (mods & ShiftMod) && !pc.ctrlAlt;
  return pc;
}

// Alt with a letter or digit: the PC gives 0 and the key's own scan code.
std::optional<uint8_t> AltScan(char c) {
  // By the letters' places on the keyboard, not the alphabet.
  static constexpr uint8_t LetterScans[26] = {
      ScanAltA, ScanAltB, ScanAltC, ScanAltD, ScanAltE, ScanAltF, ScanAltG, ScanAltH, ScanAltI,
      ScanAltJ, ScanAltK, ScanAltL, ScanAltM, ScanAltN, ScanAltO, ScanAltP, ScanAltQ, ScanAltR,
      ScanAltS, ScanAltT, ScanAltU, ScanAltV, ScanAltW, ScanAltX, ScanAltY, ScanAltZ};
  if (c >= 'a' && c <= 'z') return LetterScans[c - 'a'];
  if (c >= 'A' && c <= 'Z') return LetterScans[c - 'A'];
  if (c >= '1' && c <= '9') return uint8_t(ScanAlt1 + (c - '1'));
  if (c == '0') return ScanAlt0;
  return std::nullopt;
}

struct Step {
  size_t used = 0;
  bool incomplete = false;
};
constexpr Step NeedMore{0, true};

// The modifier bits of an xterm modifier parameter (absent or 1: none).
int ModsOf(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

std::optional<TermKey> TildeKey(int number) {
  // clang-format off
  switch (number) {
    case 1: case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4: case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11: case 12: case 13: case 14: case 15: return TermKey(F1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return TermKey(F6 + number - 17);
    case 23: return F11;
    case 24: return F12;
    default: return std::nullopt;
  }
  // clang-format on
}

std::optional<TermKey> LetterKey(char final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F2;
    case 'R': return F3;
    case 'S': return F4;
    default: return std::nullopt;
  }
}

// The numbers of a parameter string "a;b;..." (an empty field counts as 0).
std::array<int, 3> Parameters(std::string_view text) {
  std::array<int, 3> numbers{0, 0, 0};
  size_t field = 0;
  for (char c : text) {
    if (c == ';') {
      if (++field == numbers.size()) break;
    } else if (c >= '0' && c <= '9' && numbers[field] < 10000) {
      numbers[field] = numbers[field] * 10 + (c - '0');
    }
  }
  return numbers;
}

// Parameter bytes of a sequence starting at `from`; npos when they run to the end.
size_t EndOfParameters(std::string_view bytes, size_t from) {
  size_t i = from;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3f) ++i;
  return i < bytes.size() ? i : std::string_view::npos;
}

// Longer than any key's sequence: a stray or hostile stream, dropped.
constexpr size_t MaxSequenceLength = 24;

// The end of the parameter bytes from `from` on, looking no further than the
// longest sequence: npos when they run to the end of what has arrived. An
// over-long sequence (`tooLong`) is dropped as far as that limit and no
// further, so that it is cut at the same byte however the reads split it.
size_t EndOfShortParameters(std::string_view bytes, size_t from, bool& tooLong) {
  const size_t end = EndOfParameters(bytes.substr(0, MaxSequenceLength + 1), from);
  tooLong = end == std::string_view::npos && bytes.size() > MaxSequenceLength;
  return end;
}

// A mouse report in the SGR encoding, ESC [ < b ; column ; row M (or m for a
// release). The low two bits of b are the button (3: none), 32 marks a move,
// 64 the wheel; 4, 8 and 16 are Shift, Meta and Ctrl, which change nothing
// here. Releases, sideways wheels and cells outside the counting range are
// none of the program's business.
std::optional<MouseEvent> SgrMouse(const std::array<int, 3>& p, bool release) {
  const int b = p[0], column = p[1], row = p[2];
  if (release || column < 1 || row < 1) return std::nullopt;
  MouseEvent event;
  event.column = column;
  event.row = row;
  if (b & 64) {
    if ((b & 3) > 1) return std::nullopt;
    event.action = (b & 3) == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
  } else if (b & 32) {
    event.action = MouseAction::Move;
  } else {
    constexpr MouseButton Buttons[4] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                        MouseButton::None};
    if ((b & 3) == 3) return std::nullopt;
    event.action = MouseAction::Press;
    event.button = Buttons[b & 3];
  }
  return event;
}

bool StartsX10MouseReport(std::string_view bytes) { return bytes.substr(0, 3) == "\x1b[M"; }

// A mouse report in the older encoding that a terminal or multiplexer without
// SGR reports sends: ESC [ M and three bytes, the button and the cell, each its
// value plus 32. The bytes are whatever those values make (an ESC, a CR, a byte
// past 127), so they are taken as they come and never read as keys. A cell
// beyond the farthest the encoding names (223) comes as a byte below 33 (xterm
// sends 0) and is dropped, as is a byte below 32 for the button; a release is
// button 3, dropped as the SGR releases are.
// Pre: bytes start with ESC [ M.
Step DecodeX10Mouse(std::string_view bytes, std::vector<PcKey>& keys) {
  constexpr size_t ReportLength = 6;
  if (bytes.size() < ReportLength) return NeedMore;
  const int button = uint8_t(bytes[3]) - 32;
  const std::array<int, 3> p = {button, uint8_t(bytes[4]) - 32, uint8_t(bytes[5]) - 32};
  if (button >= 0) {
    if (std::optional<MouseEvent> event = SgrMouse(p, false))
      keys.push_back({.isMouse = true, .mouse = *event});
  }
  return {ReportLength};
}

// Pre: bytes start with ESC [.
Step DecodeCsi(std::string_view bytes, int extraMods, std::vector<PcKey>& keys) {
  if (bytes.size() < 3) return NeedMore;
  if (StartsX10MouseReport(bytes)) return DecodeX10Mouse(bytes, keys);
  if (bytes[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A .. E
    if (bytes.size() < 4) return NeedMore;
    if (bytes[3] >= 'A' && bytes[3] <= 'E')
      keys.push_back(ExtendedKey(TermKey(F1 + bytes[3] - 'A'), extraMods));
    return {4};
  }
  bool tooLong = false;
  size_t end = EndOfShortParameters(bytes, 2, tooLong);
  if (tooLong) return {MaxSequenceLength + 1};
  if (end == std::string_view::npos) return NeedMore;
  char final = bytes[end];
  if (final < 0x20 || final > 0x7e) return {end};  // broken off: drop what came so far
  // A private marker (<, =, >, ?) starts a report or a mouse event, never a key.
  bool isPrivate = end > 2 && bytes[2] >= '<';
  bool hasParameters = end > 2;
  if (bytes[2] == '<' && (final == 'M' || final == 'm')) {
    if (std::optional<MouseEvent> event = SgrMouse(Parameters(bytes.substr(3, end - 3)), final == 'm')) {
      keys.push_back({.isMouse = true, .mouse = *event});
    }
    return {end + 1};
  }
  if (isPrivate) return {end + 1};
  std::array<int, 3> p = Parameters(bytes.substr(2, end - 2));
  std::optional<TermKey> key;
  int mods = extraMods;
  // clang-format off
  switch (final) {
    case '~': key = TildeKey(p[0]); mods |= ModsOf(p[1]); break;
    case '^': key = TildeKey(p[0]); mods |= CtrlMod; break;   // rxvt
    case '$': key = TildeKey(p[0]); mods |= ShiftMod; break;  // rxvt
    case '@': key = TildeKey(p[0]); mods |= CtrlMod | ShiftMod; break;
    case 'Z': keys.push_back({true, ScanShiftTab}); return {end + 1};
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift with an arrow
      if (!hasParameters) key = LetterKey(char(final - 'a' + 'A'));
      mods |= ShiftMod;
      break;
    default: key = LetterKey(final); mods |= ModsOf(p[1]); break;
  }
  // clang-format on
  if (key) keys.push_back(ExtendedKey(*key, mods));
  return {end + 1};
}

// Pre: bytes start with ESC O.
Step DecodeSs3(std::string_view bytes, int extraMods, std::vector<PcKey>& keys) {
  bool tooLong = false;
  size_t end = EndOfShortParameters(bytes, 2, tooLong);
  if (tooLong) return {MaxSequenceLength + 1};
  if (end == std::string_view::npos) return NeedMore;
  char final = bytes[end];
  if (final < 0x20 || final > 0x7e) return {end};
  std::array<int, 3> p = Parameters(bytes.substr(2, end - 2));
  int mods = extraMods | ModsOf(p[1] ? p[1] : p[0]);
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with an arrow
    keys.push_back(ExtendedKey(*LetterKey(char(final - 'a' + 'A')), mods | CtrlMod));
  } else if (final == 'M') {  // keypad Enter in application mode
    keys.push_back({false, KeyEnter});
  } else if (final >= 'j' && final <= 'y') {  // keypad symbols and digits
    keys.push_back({false, uint8_t("*+,-./0123456789"[final - 'j'])});
  } else if (std::optional<TermKey> key = LetterKey(final)) {
    keys.push_back(ExtendedKey(*key, mods));
  }
  return {end + 1};
}

// Pre: bytes start with ESC.
Step DecodeEscape(std::string_view bytes, std::vector<PcKey>& keys) {
  if (bytes.size() < 2) return NeedMore;
  char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, 0, keys);
  if (next == 'O') return DecodeSs3(bytes, 0, keys);
  if (next == Esc) {
    // rxvt sends Alt with a cursor key as ESC ESC [ A, but so does Esc typed
    // right before Up in one read (a busy program, a slow link, a paste). The
    // program has no use for Alt with a cursor key, and the two keys it would
    // lose matter: the first ESC is the Esc key, the second begins the next.
  } else if (std::optional<uint8_t> scan = AltScan(next)) {
    keys.push_back({true, *scan});
    return {2};
  }
  keys.push_back({false, KeyEsc});
  return {1};
}

// Pre: bytes start with a byte of 80h or more.
Step DecodeTypedChar(std::string_view bytes, std::vector<PcKey>& keys) {
  const Utf8Char typed = DecodeUtf8Char(bytes);
  if (typed.status == Utf8Char::CutShort) return NeedMore;
  if (typed.status == Utf8Char::Valid) {
    if (const int code = TypedCode(typed.ch); code >= 0) keys.push_back({false, uint8_t(code)});
  }
  return {typed.length};
}

Step DecodeOne(std::string_view bytes, std::vector<PcKey>& keys) {
  uint8_t b = uint8_t(bytes[0]);
  if (b == uint8_t(Esc)) return DecodeEscape(bytes, keys);
  if (b >= 0x80) return DecodeTypedChar(bytes, keys);
  // clang-format off
  switch (b) {
    case '\r': case '\n': keys.push_back({false, KeyEnter}); break;
    case 0x7f: case 0x08: keys.push_back({false, KeyBackspace}); break;
    case 0x00: keys.push_back({true, ScanCtrlAt}); break;  // Ctrl+@ is 0, 3 on the PC
    default: keys.push_back({false, b}); break;
  }
  // clang-format on
  return {1};
}

}  // namespace

size_t DecodeKeys(std::string_view bytes, bool inputTimedOut, std::vector<PcKey>& keys) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view rest = bytes.substr(pos);
    Step step = DecodeOne(rest, keys);
    if (step.incomplete) {
      if (!inputTimedOut) break;
      // Nothing more came: an ESC that began no sequence was the Esc key, and
      // a UTF-8 character or a mouse report broken off is dropped.
      if (rest[0] == Esc && !StartsX10MouseReport(rest)) {
        keys.push_back({false, KeyEsc});
        step.used = 1;
      } else {
        step.used = rest.size();
      }
    }
    pos += step.used;
  }
  return pos;
}
