// The number texts against the standard library's conversions (compare the
// pairs within one run: RealToText23 with ToCharsScientific17, whose digits it
// uses, and TextToReal with Strtold), and loading and saving a large
// catalogue, with the heap's high-water mark while doing so.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue/number_text.h"

// Counts the bytes on the heap, so a benchmark can report its peak.
namespace {
size_t heapBytes = 0;
size_t heapPeak = 0;
}  // namespace

void* operator new(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  heapBytes += malloc_usable_size(block);
  if (heapBytes > heapPeak) heapPeak = heapBytes;
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  heapBytes -= malloc_usable_size(block);
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, size_t) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }

namespace {

std::vector<double> SampleReals() {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::vector<double> values(1024);
  for (double& v : values) v = mantissa(random) * std::pow(10.0, exponent(random));
  return values;
}

const std::vector<double> Reals = SampleReals();

// The real tokens of a body file: the 23-character texts without their blank.
std::vector<std::string> SampleTokens() {
  std::vector<std::string> tokens;
  for (double v : Reals) {
    std::string text = RealToText(v, 23);
    tokens.push_back(text[0] == ' ' ? text.substr(1) : text);
  }
  return tokens;
}

const std::vector<std::string> Tokens = SampleTokens();

// On a shared machine the least time of several repetitions is the one least
// disturbed; run with --benchmark_repetitions=N to see it beside the median.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void BM_RealToText23(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RealToText(Reals[i++ & 1023], 23));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealToText23)->ComputeStatistics("min", Least);

// The digit source of machines whose library does not format with a precision.
void BM_RealToText23FromExactDigits(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RealToTextFromExactDigits(Reals[i++ & 1023], 23));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealToText23FromExactDigits)->ComputeStatistics("min", Least);

void BM_ToCharsScientific17(benchmark::State& state) {
  char buffer[40];
  size_t i = 0;
  for (auto _ : state) {
    auto end =
        std::to_chars(buffer, buffer + sizeof buffer, Reals[i++ & 1023], std::chars_format::scientific, 17);
    benchmark::DoNotOptimize(end);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToCharsScientific17)->ComputeStatistics("min", Least);

void BM_SnprintfE14(benchmark::State& state) {
  char buffer[40];
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%22.14E", Reals[i++ & 1023]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfE14)->ComputeStatistics("min", Least);

void BM_TextToReal(benchmark::State& state) {
  size_t i = 0;
  uint16_t errorPos = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextToReal(Tokens[i++ & 1023], errorPos));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextToReal)->ComputeStatistics("min", Least);

void BM_Strtold(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtold(Tokens[i++ & 1023].c_str(), nullptr));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Strtold)->ComputeStatistics("min", Least);

// A scratch directory for the files, removed when the program ends.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};
ScratchDir scratch;

BodyList MakeCatalogue(int64_t count) {
  BodyList list = nullptr;
  for (int64_t i = 0; i < count; ++i) {
    BodyNode* node = AppendNode(list);
    node->body = new Body;
    Body& body = *node->body;
    body.name = "Body " + std::to_string(i);
    body.enabled = i % 2 == 0;
    body.colour = uint8_t(i);
    double* fields[] = {&body.mass, &body.radius, &body.x, &body.y, &body.z, &body.vx, &body.vy, &body.vz};
    for (size_t f = 0; f < 8; ++f) *fields[f] = Reals[size_t(i * 8 + int64_t(f)) & 1023];
    node->label = body.name;
  }
  return list;
}

void ReportMemory(benchmark::State& state, size_t peakBytes) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["heap_peak_MB"] = double(peakBytes) / 1e6;
  state.counters["heap_per_body_B"] = double(peakBytes) / double(state.range(0));
  state.counters["maxrss_MB"] = double(usage.ru_maxrss) / 1e3;
}

std::string CatalogueFile(int64_t count);

void BM_LoadBodies(benchmark::State& state) {
  const std::string path = CatalogueFile(state.range(0));
  const auto bytes = int64_t(std::filesystem::file_size(path));
  size_t peak = 0;
  for (auto _ : state) {
    BodyList list = nullptr;
    const size_t base = heapBytes;
    heapPeak = base;
    LoadBodies(path, list);
    peak = std::max(peak, heapPeak - base);
    state.PauseTiming();
    ReleaseList(list);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetComplexityN(state.range(0));
  ReportMemory(state, peak);
}
BENCHMARK(BM_LoadBodies)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same file and the same list, read with the C library's fgets and
// strtol / strtod: what LoadBodies is held against. Each record's lines are
// the name, the flag, the colour and the eight reals, as LoadBodies reads them.
BodyList LoadWithFgetsStrtod(const std::string& path) {
  BodyList list = nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return list;
  char line[512];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    auto body = std::make_unique<Body>();
    body->name.assign(line, std::strcspn(line, "\r\n"));
    if (std::fgets(line, sizeof line, file) == nullptr) break;
    body->enabled = uint8_t(std::strtol(line, nullptr, 10)) != 0;
    if (std::fgets(line, sizeof line, file) == nullptr) break;
    body->colour = uint8_t(std::strtol(line, nullptr, 10));
    double* fields[] = {&body->mass, &body->radius, &body->x,  &body->y,
                        &body->z,    &body->vx,     &body->vy, &body->vz};
    for (double* field : fields) {
      if (std::fgets(line, sizeof line, file) == nullptr) break;
      *field = std::strtod(line, nullptr);
    }
    BodyNode* node = AppendNode(list);
    node->body = body.release();
    node->label = node->body->name;
  }
  std::fclose(file);
  return list;
}

// The catalogue files of the load benchmarks, written once each.
std::string CatalogueFile(int64_t count) {
  const std::string path = scratch.path + "/load-" + std::to_string(count) + ".cvn";
  if (!std::filesystem::exists(path)) {
    BodyList written = MakeCatalogue(count);
    SaveBodies(path, written);
    ReleaseList(written);
  }
  return path;
}

void BM_LoadFgetsStrtod(benchmark::State& state) {
  const std::string path = CatalogueFile(state.range(0));
  for (auto _ : state) {
    BodyList list = LoadWithFgetsStrtod(path);
    state.PauseTiming();
    ReleaseList(list);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadFgetsStrtod)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveBodies(benchmark::State& state) {
  const std::string path = scratch.path + "/save-" + std::to_string(state.range(0)) + ".cvn";
  BodyList list = MakeCatalogue(state.range(0));
  size_t peak = 0;
  for (auto _ : state) {
    const size_t base = heapBytes;
    heapPeak = base;
    SaveBodies(path, list);
    peak = std::max(peak, heapPeak - base);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
  ReportMemory(state, peak);
  ReleaseList(list);
}
BENCHMARK(BM_SaveBodies)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
