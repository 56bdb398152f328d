// GravityStep in the browser: the lane kernel in WebAssembly's 128-bit lanes
// of two doubles, which every current browser has and the page is built for.
// Each lane is an IEEE double operation like the scalar loop's, so the step
// is bit for bit the reference loop's, as the bit tables hold it under node.
#include <wasm_simd128.h>

#include <cstring>

#include "sim/gravity.h"
#include "sim/gravity_lanes.h"
#include "sim/gravity_lanes_kernels.h"

namespace {

using Lanes = double __attribute__((vector_size(16)));
constexpr int LaneCount = 2;
const Lanes LaneIndex = {0, 1};
inline Lanes Broadcast(double v) { return Lanes{v, v}; }
inline Lanes Load(const double* p) {
  Lanes lanes;
  std::memcpy(&lanes, p, sizeof lanes);
  return lanes;
}
inline void Store(double* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
inline Lanes Sqrt(Lanes v) { return Lanes(wasm_f64x2_sqrt(v128_t(v))); }
inline Lanes LoadLanes(const Body* b, double Body::*field, int count, double pad) {
  return Lanes{count > 0 ? b[0].*field : pad, count > 1 ? b[1].*field : pad};
}
inline void StoreLanes(Body* b, double Body::*field, Lanes v, int count) {
  b[0].*field = v[0];
  if (count > 1) b[1].*field = v[1];
}

#include "sim/gravity_lanes.inc"

// Below this many bodies the literal loop is as quick, as on x86-64.
constexpr int FewestBodies = 5;

}  // namespace

// The x86-64 widths are not there; GravityStep takes the browser's own.
bool LanesSupported(StepLanes) { return false; }

void GravityStepWith(StepLanes, int8_t lastIndex, Body* bodies) { GravityStepReference(lastIndex, bodies); }

void GravityStep(int8_t lastIndex, Body* bodies) {
  const int n = lastIndex + 1;
  if (n < FewestBodies || n > LaneCapacity) {
    GravityStepReference(lastIndex, bodies);
  } else {
    AdvanceLanes(n, bodies);
  }
}
