#include "platform/terminal/graphics_probe.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr char Esc = '\x1b';

// Longer than any answer to our queries: a stray string, dropped as far as that.
constexpr size_t MaxReplyLength = 512;

// The numbers of a parameter string "a;b;...", at most `N`; false when it
// holds anything but digits and semicolons.
template <size_t N>
bool Numbers(std::string_view text, std::array<int, N>& numbers, size_t& count) {
  numbers.fill(0);
  count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == ';') {
      if (count++ >= N) return false;
    } else if (c >= '0' && c <= '9') {
      if (count > N) return false;
      int& n = numbers[count - 1];
      n = n < 100000 ? n * 10 + (c - '0') : n;
    } else {
      return false;
    }
  }
  return true;
}

enum class Match { No, Partial, Complete };

// A reply at the front of `bytes` (which starts with ESC): how long it is
// when complete, and what it said.
Match MatchReply(std::string_view bytes, size_t& length, TerminalReplies& replies) {
  if (bytes.size() < 2) return Match::Partial;
  if (bytes[1] == '_') {
    // Kitty: ESC _ G keys ; message ESC backslash.
    if (bytes.size() < 3) return Match::Partial;
    if (bytes[2] != 'G') return Match::No;
    const size_t end = bytes.substr(0, MaxReplyLength).find("\x1b\\");
    if (end == std::string_view::npos) {
      if (bytes.size() >= MaxReplyLength) {
        length = MaxReplyLength;
        return Match::Complete;
      }
      return Match::Partial;
    }
    length = end + 2;
    const std::string_view body = bytes.substr(3, end - 3);
    const size_t semicolon = body.find(';');
    const std::string_view keys = body.substr(0, semicolon);
    const std::string_view message = semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1);
    const std::string id = "i=" + std::to_string(KittyQueryId);
    bool ours = false;
    for (size_t at = 0; at <= keys.size();) {
      const size_t comma = std::min(keys.find(',', at), keys.size());
      ours |= keys.substr(at, comma - at) == id;
      at = comma + 1;
    }
    if (ours && message == "OK") replies.kitty = true;
    return Match::Complete;
  }
  if (bytes[1] != '[') return Match::No;
  if (bytes.size() < 3) return Match::Partial;
  const bool attributes = bytes[2] == '?';
  if (!attributes && !(bytes[2] >= '0' && bytes[2] <= '9')) return Match::No;
  size_t end = attributes ? 3 : 2;
  while (end < bytes.size() && end < MaxReplyLength &&
         ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
    ++end;
  if (end == bytes.size()) return Match::Partial;
  const std::string_view parameters = bytes.substr(attributes ? 3 : 2, end - (attributes ? 3 : 2));
  if (attributes) {
    if (bytes[end] != 'c') return Match::No;
    length = end + 1;
    replies.attributesCame = true;
    std::array<int, 32> numbers{};
    size_t count = 0;
    // Attribute 4 is sixel graphics; a list too long for us is read as far as it goes.
    Numbers(parameters, numbers, count);
    for (size_t i = 0; i < count && i < numbers.size(); ++i) replies.sixel |= numbers[i] == 4;
    return Match::Complete;
  }
  if (bytes[end] != 't') return Match::No;
  std::array<int, 3> numbers{};
  size_t count = 0;
  if (!Numbers(parameters, numbers, count) || count != 3) return Match::No;
  length = end + 1;
  if (numbers[0] == 6) replies.cell = {numbers[2], numbers[1]};
  else if (numbers[0] == 4) replies.areaWidth = numbers[2], replies.areaHeight = numbers[1];
  else return Match::No;
  return Match::Complete;
}

// Whether a reply still coming can be told from a key already: no key's
// sequence starts ESC [ ? or ESC _ G, nor ESC [ 4 ; / 6 ; with two numbers on.
bool SurelyAReply(std::string_view bytes) {
  if (bytes.size() >= 3 && (bytes.substr(0, 3) == "\x1b[?" || bytes.substr(0, 3) == "\x1b_G")) return true;
  if (bytes.size() >= 4 && bytes[1] == '[' && (bytes[2] == '4' || bytes[2] == '6') && bytes[3] == ';')
    return true;
  return false;
}

}  // namespace

std::string TmuxPassthrough(const std::string& sequence) {
  std::string wrapped = "\x1bPtmux;";
  for (char c : sequence) {
    if (c == Esc) wrapped += Esc;
    wrapped += c;
  }
  return wrapped + "\x1b\\";
}

std::string CellSizeQueries(bool throughTmux) {
  const std::string queries = "\x1b[16t\x1b[14t\x1b[c";
  return throughTmux ? TmuxPassthrough(queries) : queries;
}

std::string GraphicsQueries(bool throughTmux) {
  // One pixel of RGB (three zero bytes), only asked about, never shown (a=q).
  const std::string queries =
      "\x1b_Gi=" + std::to_string(KittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[c";
  return throughTmux ? TmuxPassthrough(queries) : queries;
}

size_t TakeTerminalReplies(std::string& bytes, bool awaiting, TerminalReplies& replies) {
  size_t at = 0;
  while ((at = bytes.find(Esc, at)) != std::string::npos) {
    size_t length = 0;
    const std::string_view rest = std::string_view(bytes).substr(at);
    switch (MatchReply(rest, length, replies)) {
      case Match::Complete: bytes.erase(at, length); continue;
      case Match::Partial:
        // A reply still coming, or the beginning of a key: the decoder waits
        // for the rest of a key anyway (a moment), but would type a reply
        // whose rest it waited for in vain.
        if (awaiting && SurelyAReply(rest)) return at;
        break;
      case Match::No: break;
    }
    ++at;
  }
  return std::string::npos;
}

CellSize CellSizeOf(const TerminalReplies& replies, int columns, int rows, int pixelWidth, int pixelHeight) {
  if (replies.cell.Known()) return replies.cell;
  if (columns > 0 && rows > 0) {
    if (replies.areaWidth >= columns && replies.areaHeight >= rows)
      return {replies.areaWidth / columns, replies.areaHeight / rows};
    if (pixelWidth >= columns && pixelHeight >= rows) return {pixelWidth / columns, pixelHeight / rows};
  }
  return {};
}

GraphicsWish GraphicsWishOf(const char* setting) {
  if (!setting) return GraphicsWish::Ask;
  if (std::strcmp(setting, "sixel") == 0) return GraphicsWish::Sixel;
  if (std::strcmp(setting, "kitty") == 0) return GraphicsWish::Kitty;
  if (std::strcmp(setting, "braille") == 0) return GraphicsWish::Braille;
  if (std::strcmp(setting, "halfblock") == 0) return GraphicsWish::HalfBlock;
  return GraphicsWish::Ask;
}
