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
inline Lanes LoadLanes(const Body* b, double Body::*field, int count, double pad) {
  return Lanes{count > 0 ? b[0].*field : pad, count > 1 ? b[1].*field : pad};
}
inline void StoreLanes(Body* b, double Body::*field, Lanes v, int count) {
  _mm_storel_pd(&(b[0].*field), v);
  if (count > 1) _mm_storeh_pd(&(b[1].*field), v);
}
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
inline Lanes LoadLanes(const Body* b, double Body::*field, int count, double pad) {
  return Lanes{count > 0 ? b[0].*field : pad, count > 1 ? b[1].*field : pad, count > 2 ? b[2].*field : pad,
               count > 3 ? b[3].*field : pad};
}
inline void StoreLanes(Body* b, double Body::*field, Lanes v, int count) {
  const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
  _mm_storel_pd(&(b[0].*field), low);
  if (count > 1) _mm_storeh_pd(&(b[1].*field), low);
  if (count > 2) _mm_storel_pd(&(b[2].*field), high);
  if (count > 3) _mm_storeh_pd(&(b[3].*field), high);
}
const Lanes LaneIndex = {0, 1, 2, 3};
#include "sim/gravity_lanes.inc"
void Advance(int n, LaneArrays& s, PairTerms& p, Body* bodies) { AdvanceLanes(n, s, p, bodies); }
}  // namespace avx
#pragma GCC pop_options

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
  if (lanes == StepLanes::Avx) {
    avx::Advance(n, s, pairTerms, bodies);
  } else {
    sse2::AdvanceLanes(n, s, pairTerms, bodies);
  }
}

void GravityStep(int8_t lastIndex, Body* bodies) {
  // Filling the lane arrays and forming lanes that hold no pair cost about as
  // much as a few pairs, so small runs are quicker with the plain loop (the
  // sizes measured on a Zen 3 core).
  static const StepLanes widest = LanesSupported(StepLanes::Avx) ? StepLanes::Avx : StepLanes::Sse2;
  const int fewestBodiesForLanes = widest == StepLanes::Avx ? 6 : 7;
  if (lastIndex + 1 < fewestBodiesForLanes) {
    GravityStepReference(lastIndex, bodies);
  } else {
    GravityStepWith(widest, lastIndex, bodies);
  }
}
