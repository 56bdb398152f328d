// The headless backend: keys from a test's script, tones recorded, nothing shown
// and nothing ever delayed.
#include "platform/headless.h"

#include <deque>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform_reset.h"

namespace {

struct ScriptedKey {
  uint8_t code;
  bool extended;
  uint32_t pollsBefore;
  bool isMouse = false;
  MouseEvent mouse;
};

class HeadlessBackend : public Backend {
 public:
  void Present() override {}
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override;
  void StopTone() override { toneSounding = false; }
  void HoldSound(unsigned ms) override;
  bool RunsInRealTime() const override { return false; }
  bool WantsDrawnTexts() const override { return options.drawnTexts; }

  HeadlessOptions options;
  std::deque<ScriptedKey> script;
  uint64_t idlePolls = 0;
  std::vector<HeadlessTone> tones;
  bool toneSounding = false;
};

HeadlessBackend headless;

void Deliver(const ScriptedKey& key) {
  // A mouse event goes the way a real backend's does: dropped when the
  // screen does not read that kind of event.
  if (key.isMouse) DeliverMouse(key.mouse);
  else if (key.extended) PushExtendedKey(key.code);
  else PushKey(key.code);
}

void HeadlessBackend::WaitForInput(int timeoutMs) {
  if (timeoutMs > 0) {
    // A wait for a key: the next scripted key comes at once, or none ever will.
    if (script.empty()) throw NoKeyQueued("the program waits for a key, and none is scripted");
    Deliver(script.front());
    script.pop_front();
    idlePolls = 0;
    return;
  }
  if (script.empty()) {
    // A journal gives the keys of a replay: polls without a scripted key are
    // its iterations, not a program stuck waiting.
    if (ReplayingJournal()) return;
    if (++idlePolls > options.idlePollLimit) {
      throw NoKeyQueued("the program keeps polling for a key, and none is scripted");
    }
    return;
  }
  idlePolls = 0;
  ScriptedKey& next = script.front();
  if (next.pollsBefore > 0) {
    --next.pollsBefore;
    return;
  }
  Deliver(next);
  script.pop_front();
}

void HeadlessBackend::StartTone(unsigned frequencyHz) {
  tones.push_back({frequencyHz, 0});
  toneSounding = true;
}

void HeadlessBackend::HoldSound(unsigned ms) {
  if (toneSounding) tones.back().durationMs += ms;
}

void Script(uint8_t code, bool extended, uint32_t pollsBefore) {
  headless.script.push_back({code, extended, pollsBefore, false, {}});
}

}  // namespace

void HeadlessStart(const HeadlessOptions& options) {
  headless.options = options;
  headless.script.clear();
  headless.idlePolls = 0;
  headless.tones.clear();
  headless.toneSounding = false;
  ResetConsole(options.monochrome);
  ResetGraphics(options.cga);
  ResetKeyboard();
  ResetJournal();
  WantMouse(0);
  ResetBackendState();
  ResetStatus();
  SetBackend(&headless);
}

void HeadlessType(std::string_view codes, uint32_t pollsBefore) {
  for (char ch : codes) Script(uint8_t(ch), false, pollsBefore);
}

void HeadlessKey(uint8_t code, uint32_t pollsBefore) { Script(code, false, pollsBefore); }
void HeadlessExtendedKey(uint8_t scanCode, uint32_t pollsBefore) { Script(scanCode, true, pollsBefore); }

void HeadlessMouse(const MouseEvent& event, uint32_t pollsBefore) {
  headless.script.push_back({ScanMouse, true, pollsBefore, true, event});
}

void HeadlessTypeAhead(std::string_view codes) {
  for (char ch : codes) PushKey(uint8_t(ch));
}

size_t HeadlessScriptLeft() { return headless.script.size(); }

std::string HeadlessRow(int row) {
  if (row < 1 || row > ScreenRows) return {};
  const uint8_t* page = ShownTextPage();
  std::string text(ScreenColumns, ' ');
  for (int c = 0; c < ScreenColumns; ++c) text[c] = char(page[CellOffset(c, row - 1)]);
  return text;
}

std::vector<std::string> HeadlessScreen() {
  std::vector<std::string> rows;
  for (int r = 1; r <= ScreenRows; ++r) rows.push_back(HeadlessRow(r));
  return rows;
}

namespace {
const uint8_t* CellAt(int column, int row) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return nullptr;
  return ShownTextPage() + CellOffset(column - 1, row - 1);
}
}  // namespace

uint8_t HeadlessAttribute(int column, int row) {
  const uint8_t* cell = CellAt(column, row);
  return cell ? cell[1] : 0;
}

uint8_t HeadlessChar(int column, int row) {
  const uint8_t* cell = CellAt(column, row);
  return cell ? cell[0] : 0;
}

int HeadlessCursorColumn() { return CursorScreenColumn(); }
int HeadlessCursorRow() { return CursorScreenRow(); }
bool HeadlessCursorShown() { return HardwareCursorShown(); }

const std::vector<HeadlessTone>& HeadlessTones() { return headless.tones; }
size_t HeadlessBeepCount() { return headless.tones.size(); }

void HeadlessClearTones() {
  headless.tones.clear();
  headless.toneSounding = false;
}

int HeadlessPixel(int x, int y) {
  const FrameBuffer fb = CurrentFrameBuffer();
  if (!fb.pixels || x < 0 || y < 0 || x >= fb.width || y >= fb.height) return -1;
  return fb.pixels[size_t(y) * size_t(fb.width) + size_t(x)];
}
