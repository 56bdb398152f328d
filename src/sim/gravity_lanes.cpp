// GravityStep: the reference loop's arithmetic, several pairs at a time, with
// the widest lanes the processor has (AVX's four doubles, else SSE2's two,
// which every x86-64 has), chosen once at run time so that one binary runs on
// any x86-64. Bit for bit the same results as GravityStepReference.
#include <immintrin.h>

#include "sim/gravity.h"
#include "sim/gravity_lanes.h"

namespace {

// The step's working copy, one array per field so that lanes load side by
// side, with room for the widest lane group that starts at the last body.
constexpr int LaneCapacity = 12;
constexpr int LanePadding = 4;
struct LaneArrays {
  double x[LaneCapacity + LanePadding], y[LaneCapacity + LanePadding], z[LaneCapacity + LanePadding];
  double vx[LaneCapacity + LanePadding], vy[LaneCapacity + LanePadding], vz[LaneCapacity + LanePadding];
  double mass[LaneCapacity + LanePadding];
};

// The terms of every pair of one step, by diagonal (see gravity_lanes.inc).
// In static storage: colX[t][j] for j < t is never written and must stay +0.
struct PairTerms {
  double rowX[LaneCapacity][LaneCapacity + LanePadding], rowY[LaneCapacity][LaneCapacity + LanePadding],
      rowZ[LaneCapacity][LaneCapacity + LanePadding];
  double colX[LaneCapacity][LaneCapacity + LanePadding], colY[LaneCapacity][LaneCapacity + LanePadding],
      colZ[LaneCapacity][LaneCapacity + LanePadding];
};
PairTerms pairTerms;

namespace sse2 {
using Lanes = __m128d;
constexpr int LaneCount = 2;
inline Lanes Broadcast(double v) { return _mm_set1_pd(v); }
inline Lanes Load(const double* p) { return _mm_loadu_pd(p); }
inline void Store(double* p, Lanes v) { _mm_storeu_pd(p, v); }
inline Lanes Sqrt(Lanes v) { return _mm_sqrt_pd(v); }
const Lanes LaneIndex = {0, 1};
#include "sim/gravity_lanes.inc"
}  // namespace sse2

// Everything defined from here to pop_options is compiled for AVX and only
// called once the processor has been seen to support it.
#pragma GCC push_options
#pragma GCC target("avx")
namespace avx {
using Lanes = __m256d;
constexpr int LaneCount = 4;
inline Lanes Broadcast(double v) { return _mm256_set1_pd(v); }
inline Lanes Load(const double* p) { return _mm256_loadu_pd(p); }
inline void Store(double* p, Lanes v) { _mm256_storeu_pd(p, v); }
inline Lanes Sqrt(Lanes v) { return _mm256_sqrt_pd(v); }
const Lanes LaneIndex = {0, 1, 2, 3};
#include "sim/gravity_lanes.inc"
void Advance(int n, LaneArrays& s, PairTerms& p) { AdvanceLanes(n, s, p); }
}  // namespace avx
#pragma GCC pop_options

void CopyIn(int n, const Body* bodies, LaneArrays& s) {
  for (int b = 0; b < n; ++b) {
    s.x[b] = bodies[b].x;
    s.y[b] = bodies[b].y;
    s.z[b] = bodies[b].z;
    s.vx[b] = bodies[b].vx;
    s.vy[b] = bodies[b].vy;
    s.vz[b] = bodies[b].vz;
    s.mass[b] = bodies[b].mass;
  }
  // The lanes past the last body are computed and thrown away; far off and
  // massless, they hold defined, ordinary numbers.
  for (int b = n; b < n + LanePadding; ++b) {
    s.x[b] = s.y[b] = s.z[b] = 1e30;
    s.vx[b] = s.vy[b] = s.vz[b] = 0;
    s.mass[b] = 0;
  }
}

void CopyOut(int n, const LaneArrays& s, Body* bodies) {
  for (int b = 0; b < n; ++b) {
    bodies[b].x = s.x[b];
    bodies[b].y = s.y[b];
    bodies[b].z = s.z[b];
    bodies[b].vx = s.vx[b];
    bodies[b].vy = s.vy[b];
    bodies[b].vz = s.vz[b];
  }
}

}  // namespace

bool LanesSupported(StepLanes lanes) {
  // libgcc's check covers the operating system saving the wide registers too.
  static const bool hasAvx = __builtin_cpu_supports("avx");
  return lanes == StepLanes::Sse2 || hasAvx;
}

void GravityStepWith(StepLanes lanes, int8_t lastIndex, Body* bodies) {
  const int n = lastIndex + 1;
  if (n < 2 || n > LaneCapacity) {
    // No pair to gain on, or more bodies than a run holds.
    GravityStepReference(lastIndex, bodies);
    return;
  }
  LaneArrays s;
  CopyIn(n, bodies, s);
  if (lanes == StepLanes::Avx) {
    avx::Advance(n, s, pairTerms);
  } else {
    sse2::AdvanceLanes(n, s, pairTerms);
  }
  CopyOut(n, s, bodies);
}

void GravityStep(int8_t lastIndex, Body* bodies) {
  // Filling and emptying the lane arrays costs about as much as a handful of
  // pairs (the processor cannot forward the field-by-field stores to the lane
  // loads), so small runs are quicker with the plain loop.
  constexpr int FewestBodiesForLanes = 8;
  static const StepLanes widest = LanesSupported(StepLanes::Avx) ? StepLanes::Avx : StepLanes::Sse2;
  if (lastIndex + 1 < FewestBodiesForLanes) {
    GravityStepReference(lastIndex, bodies);
  } else {
    GravityStepWith(widest, lastIndex, bodies);
  }
}
