// The gravity step in SSE2's two doubles, which every x86-64 processor has.
#include <immintrin.h>

#include "sim/gravity_lanes_kernels.h"

namespace {

using Lanes = __m128d;
constexpr int LaneCount = 2;
const Lanes LaneIndex = {0, 1};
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

#include "sim/gravity_lanes.inc"

}  // namespace

void AdvanceSse2(int n, Body* bodies) { AdvanceLanes(n, bodies); }
