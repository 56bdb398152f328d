// The gravity step at the sizes a run can have, the fast step beside the
// literal loop it must match, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gravity_floor.h"
#include "sim/gravity.h"
#include "sim/gravity_lanes.h"

namespace {

// A star and n - 1 bodies on roughly circular orbits, in step units of a day.
std::vector<Body> OrbitingSystem(int n) {
  std::vector<Body> bodies(n);
  const double starMass = 9.9e20;
  bodies[0].mass = starMass;
  for (int i = 1; i < n; ++i) {
    const double r = 5e7 * (1 + i * i);
    const double phase = 0.7 * i;
    const double speed = std::sqrt(starMass / r);
    bodies[i].x = r * std::cos(phase);
    bodies[i].y = r * std::sin(phase);
    bodies[i].z = 1e4 * i;
    bodies[i].vx = -speed * std::sin(phase);
    bodies[i].vy = speed * std::cos(phase);
    bodies[i].mass = starMass * 1e-6 * i;
  }
  return bodies;
}

template <void (*Step)(int8_t, Body*)>
void BM_Step(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<Body> start = OrbitingSystem(n);
  std::vector<Body> bodies = start;
  int sinceReset = 0;
  for (auto _ : state) {
    Step(int8_t(n - 1), bodies.data());
    benchmark::ClobberMemory();
    // Start over now and then, so that the orbits never wander into a close
    // encounter and the numbers stay ordinary.
    if (++sinceReset == 100000) {
      bodies = start;
      sinceReset = 0;
    }
  }
  state.counters["pairs"] = n * (n - 1) / 2;
}

// Each lane width at every size, whatever GravityStep would choose.
template <StepLanes lanes>
void StepWith(int8_t lastIndex, Body* bodies) {
  GravityStepWith(lanes, lastIndex, bodies);
}

// On a shared machine the fastest of several repetitions is the steadiest
// figure: --benchmark_repetitions=9 reports it as "_min".
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) b->Arg(n);
  b->ComputeStatistics("min", Fastest);
}

}  // namespace

// The step's square roots (one a pair) and divisions (two a pair) alone, at
// a lane width: GravityStep/n is held against GravityFloor/n, at the step's
// own width, and each GravityStep/WIDTH/n against GravityFloor/WIDTH/n.
template <StepLanes (*Width)()>
void BM_Floor(benchmark::State& state) {
  const int n = int(state.range(0));
  const StepLanes width = Width();
  const int pairs = n * (n - 1) / 2, lanes = FloorLaneCount(width);
  const auto whole = [lanes](int count) { return (count + lanes - 1) / lanes * lanes; };
  // Ordinary positive numbers, as the squared distances and masses are.
  std::vector<double> in(size_t(whole(2 * pairs) + lanes), 0);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 1e10 * (1.5 + double(i % 7));
  std::vector<double> out(in.size());
  for (auto _ : state) {
    GravityFloor(width, whole(pairs), whole(2 * pairs), in.data(), out.data());
    benchmark::ClobberMemory();
  }
  state.counters["lanes"] = lanes;
}

template <StepLanes lanes>
StepLanes Fixed() {
  return lanes;
}

BENCHMARK(BM_Floor<FloorWidth>)->Name("GravityFloor")->Apply(Sizes);
BENCHMARK(BM_Step<GravityStepReference>)->Name("GravityStepReference")->Apply(Sizes);
BENCHMARK(BM_Step<GravityStep>)->Name("GravityStep")->Apply(Sizes);

// The widths this build and processor have, registered at start-up so that a
// processor without one reports no figures for it rather than faulting.
const bool lanesRegistered = [] {
  for (StepLanes lanes : AllStepLanes) {
    if (!LanesSupported(lanes)) continue;
    void (*step)(benchmark::State&) = lanes == StepLanes::Sse2  ? BM_Step<StepWith<StepLanes::Sse2>>
                                      : lanes == StepLanes::Avx ? BM_Step<StepWith<StepLanes::Avx>>
                                                                : BM_Step<StepWith<StepLanes::Avx512>>;
    void (*floor)(benchmark::State&) = lanes == StepLanes::Sse2  ? BM_Floor<Fixed<StepLanes::Sse2>>
                                       : lanes == StepLanes::Avx ? BM_Floor<Fixed<StepLanes::Avx>>
                                                                 : BM_Floor<Fixed<StepLanes::Avx512>>;
    benchmark::RegisterBenchmark((std::string("GravityFloor/") + LanesName(lanes)).c_str(), floor)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark((std::string("GravityStep/") + LanesName(lanes)).c_str(), step)
        ->Apply(Sizes);
  }
  return true;
}();
