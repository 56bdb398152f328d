// The gravity step in AVX's four doubles. The build compiles this file, and
// only this one, for AVX; it runs once the processor has been seen to have it.
#include <immintrin.h>

#include "sim/gravity_lanes_kernels.h"

namespace {

using Lanes = __m256d;
constexpr int LaneCount = 4;
const Lanes LaneIndex = {0, 1, 2, 3};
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

#include "sim/gravity_lanes.inc"

}  // namespace

void AdvanceAvx(int n, Body* bodies) { AdvanceLanes(n, bodies); }
