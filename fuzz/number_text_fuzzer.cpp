// Any text through the number readers; whatever they accept must survive the
// way back through the writers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "catalogue/number_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckReal(std::string_view text) {
  uint16_t errorPos = 0;
  const double value = TextToReal(text, errorPos);
  Check(std::isfinite(value));
  // The fast path gives the bits of the exact arithmetic, to the last one.
  uint16_t exactPos = 0;
  const double exact = TextToRealExactly(text, exactPos);
  Check(exactPos == errorPos && std::memcmp(&exact, &value, sizeof value) == 0);
  if (errorPos != 0) {
    Check(value == 0);
    Check(errorPos <= text.size() + 1);
    return;
  }
  // A subnormal value can hold fewer digits than the shorter forms show
  // (104E-324 is 21 steps of the smallest double, and its two-digit text
  // 1.0E-0322 is nearer 20 steps), so for those only the file's form must
  // read back to the same text.
  const bool subnormal = value != 0 && std::fabs(value) < std::numeric_limits<double>::min();
  // The text the file would hold reads back to a value with the same text.
  for (int width : {23, 15, 4}) {
    if (subnormal && width != 23) continue;
    const std::string written = RealToText(value, width);
    uint16_t backPos = 0;
    const double back = TextToReal(written, backPos);
    Check(backPos == 0);
    Check(RealToText(back, width) == written);
  }
}

void CheckInt(std::string_view text) {
  uint16_t errorPos = 0;
  const int32_t value = TextToInt(text, errorPos);
  if (errorPos != 0) {
    Check(value == 0);
    Check(errorPos <= text.size() + 1);
    return;
  }
  // The least value has a decimal text but no decimal reading ("$80000000"
  // reaches it); every other one reads back.
  if (value == INT32_MIN) return;
  uint16_t backPos = 0;
  Check(TextToInt(IntToText(value, 0), backPos) == value && backPos == 0);
}

// The first bytes also make a double and a width for the writer.
void CheckWriter(const uint8_t* data, size_t size) {
  if (size < sizeof(double) + 1) return;
  double x;
  std::memcpy(&x, data, sizeof x);
  const int width = int(int8_t(data[sizeof x]));
  const std::string text = RealToText(x, width);
  if (!std::isfinite(x)) return;
  Check(RealToTextFromExactDigits(x, width) == text);
  const size_t digits = size_t(std::clamp(width - 8, 2, 18));
  Check(text.size() == std::max(digits + 8, size_t(std::max(width, 0))));
  uint16_t errorPos = 0;
  TextToReal(text, errorPos);
  Check(errorPos == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckReal(text);
  CheckInt(text);
  CheckWriter(data, size);
  return 0;
}
