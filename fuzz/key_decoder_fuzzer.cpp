// Any bytes as terminal input. However the bytes arrive, all at once, in
// pieces or one at a time, they must decode to the same keys: a key split
// across two reads is still one key, and no byte is lost or taken twice.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "key decoder fuzzer: %s\n", what);
  std::abort();
}

// Feeds `bytes` in pieces of the lengths `nextLength` gives, as the reads of a
// terminal would bring them, keeping what is left over between reads as the
// terminal backend does; at the end the input times out.
template <typename NextLength>
std::vector<PcKey> DecodeInPieces(std::string_view bytes, NextLength nextLength) {
  std::vector<PcKey> keys;
  std::string pending;
  while (!bytes.empty()) {
    const size_t length = std::min(bytes.size(), nextLength());
    pending.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
    const size_t used = DecodeKeys(pending, false, keys);
    Check(used <= pending.size(), "more bytes used than given");
    pending.erase(0, used);
  }
  const size_t used = DecodeKeys(pending, true, keys);
  Check(used == pending.size(), "bytes left over after the input timed out");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<PcKey> whole = DecodeInPieces(bytes, [] { return SIZE_MAX; });
  Check(whole.size() <= bytes.size() * 2, "more keys than bytes can make");

  const std::vector<PcKey> byteByByte = DecodeInPieces(bytes, [] { return size_t(1); });
  Check(byteByByte == whole, "byte by byte the bytes decode to other keys");

  // Piece lengths from the bytes themselves, so that a finding repeats.
  std::minstd_rand random(uint32_t(size) * 2654435761u + (size > 0 ? data[0] : 0));
  const std::vector<PcKey> pieces = DecodeInPieces(bytes, [&] { return size_t(1 + random() % 8); });
  Check(pieces == whole, "in pieces the bytes decode to other keys");
  return 0;
}
