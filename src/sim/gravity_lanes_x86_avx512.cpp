// The gravity step in AVX-512's eight doubles. The build compiles this file,
// and only this one, for AVX-512F; it runs once the processor has been seen to
// have it.
#include <immintrin.h>

#include "sim/gravity_lanes_kernels.h"

namespace {

using Lanes = __m512d;
constexpr int LaneCount = 8;
const Lanes LaneIndex = {0, 1, 2, 3, 4, 5, 6, 7};
inline Lanes Broadcast(double v) { return _mm512_set1_pd(v); }
inline Lanes Load(const double* p) { return _mm512_loadu_pd(p); }
inline void Store(double* p, Lanes v) { _mm512_storeu_pd(p, v); }
// Square root and extraction in their zero-masked forms with every lane
// chosen: the same instructions as the plain forms, whose "undefined" source
// register GCC 12 warns about.
inline Lanes Sqrt(Lanes v) { return _mm512_maskz_sqrt_pd(0xff, v); }
inline Lanes LoadLanes(const Body* b, double Body::*field, int count, double pad) {
  return Lanes{count > 0 ? b[0].*field : pad, count > 1 ? b[1].*field : pad, count > 2 ? b[2].*field : pad,
               count > 3 ? b[3].*field : pad, count > 4 ? b[4].*field : pad, count > 5 ? b[5].*field : pad,
               count > 6 ? b[6].*field : pad, count > 7 ? b[7].*field : pad};
}
// Lanes `first` and `first + 1` of a group into their bodies, as far as the
// group has them.
inline void StorePair(Body* b, int first, double Body::*field, __m128d v, int count) {
  if (count > first) _mm_storel_pd(&(b[first].*field), v);
  if (count > first + 1) _mm_storeh_pd(&(b[first + 1].*field), v);
}
inline void StoreLanes(Body* b, double Body::*field, Lanes v, int count) {
  const __m256d low = _mm512_maskz_extractf64x4_pd(0xf, v, 0), high = _mm512_maskz_extractf64x4_pd(0xf, v, 1);
  StorePair(b, 0, field, _mm256_castpd256_pd128(low), count);
  StorePair(b, 2, field, _mm256_extractf128_pd(low, 1), count);
  StorePair(b, 4, field, _mm256_castpd256_pd128(high), count);
  StorePair(b, 6, field, _mm256_extractf128_pd(high, 1), count);
}

#include "sim/gravity_lanes.inc"

}  // namespace

void AdvanceAvx512(int n, Body* bodies) { AdvanceLanes(n, bodies); }
