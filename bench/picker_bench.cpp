// What one list-picker key costs on a short and on a very long body list. The
// picker redraws only the rows around the highlight, so Up, Down and Home must
// cost the same on 1,000,000 bodies as on 10; End walks to the end of the list.
//
// A picker call also rewinds the list and takes its temporary entry away again,
// which walks the whole list once per call. Each iteration therefore times a
// call with the keys and a call without them, and counts the difference as the
// keys' time; "per_key" is that time divided by the keys pressed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "catalogue/body_list.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "textui/list_picker.h"
#include "textui/text_windows.h"

namespace {

struct Key {
  uint8_t code;
  bool extended;
};

BodyList MakeBodies(int64_t count) {
  BodyList list = nullptr;
  for (int64_t i = 0; i < count; ++i) {
    BodyNode* node = AppendNode(list);
    node->body = new Body;
    node->body->name = "BODY " + std::to_string(i + 1);
    node->label = node->body->name;
  }
  return list;
}

double TimedPick(BodyList list, const std::vector<Key>& keys) {
  for (Key k : keys) {
    if (k.extended) HeadlessExtendedKey(k.code);
    else HeadlessKey(k.code);
  }
  HeadlessKey(KeyEsc);
  BodyNode* chosen = nullptr;
  bool cancelled = false;
  auto start = std::chrono::steady_clock::now();
  PickFromList(11, 13, 25, 9, 9, 1, 7, "EXIT", list, chosen, cancelled);
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(chosen);
  return std::chrono::duration<double>(stop - start).count();
}

// keys: the pattern, repeated `repeats` times.
void RunPickerKeys(benchmark::State& state, std::vector<Key> pattern, int repeats) {
  HeadlessStart();
  InitTextWindows();
  BodyList list = MakeBodies(state.range(0));
  std::vector<Key> keys;
  for (int i = 0; i < repeats; ++i) keys.insert(keys.end(), pattern.begin(), pattern.end());
  for (auto _ : state) {
    double withoutKeys = TimedPick(list, {});
    double withKeys = TimedPick(list, keys);
    double keysOnly = withKeys - withoutKeys;
    state.SetIterationTime(keysOnly > 0 ? keysOnly : 0);
  }
  state.counters["keys"] = double(keys.size());
  state.counters["per_key"] = benchmark::Counter(
      double(keys.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ReleaseList(list);
}

constexpr Key Down{ScanDown, true}, Up{ScanUp, true}, Home{ScanHome, true}, End{ScanEnd, true};

void BM_PickerDownUp(benchmark::State& state) {
  std::vector<Key> pattern;
  for (int i = 0; i < 50; ++i) pattern.push_back(Down);
  for (int i = 0; i < 50; ++i) pattern.push_back(Up);
  RunPickerKeys(state, pattern, 100);
}
void BM_PickerHome(benchmark::State& state) { RunPickerKeys(state, {Down, Down, Home}, 3000); }
// Only End walks, so each pair costs one walk to the end of the list.
void BM_PickerEndHome(benchmark::State& state) { RunPickerKeys(state, {End, Home}, 10); }

}  // namespace

BENCHMARK(BM_PickerDownUp)->Arg(10)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerHome)->Arg(10)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerEndHome)->Arg(10)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
