// The floor on x86-64 at each of the step's widths, each in a function
// compiled for its instruction set alone.
#include <immintrin.h>

#include "gravity_floor.h"
#include "sim/gravity_lanes.h"

namespace {

__attribute__((target("avx512f"))) void FloorAvx512(int sqrts, int divisions, const double* in, double* out) {
  // The zero-masked form with every lane chosen is the plain instruction,
  // without the "undefined" source GCC 12 warns about.
  for (int i = 0; i < sqrts; i += 8)
    _mm512_storeu_pd(out + i, _mm512_maskz_sqrt_pd(0xff, _mm512_loadu_pd(in + i)));
  for (int i = 0; i < divisions; i += 8) {
    _mm512_storeu_pd(out + i, _mm512_div_pd(_mm512_loadu_pd(in + i + 1), _mm512_loadu_pd(in + i)));
  }
}

__attribute__((target("avx"))) void FloorAvx(int sqrts, int divisions, const double* in, double* out) {
  for (int i = 0; i < sqrts; i += 4) _mm256_storeu_pd(out + i, _mm256_sqrt_pd(_mm256_loadu_pd(in + i)));
  for (int i = 0; i < divisions; i += 4) {
    _mm256_storeu_pd(out + i, _mm256_div_pd(_mm256_loadu_pd(in + i + 1), _mm256_loadu_pd(in + i)));
  }
}

void FloorSse2(int sqrts, int divisions, const double* in, double* out) {
  for (int i = 0; i < sqrts; i += 2) _mm_storeu_pd(out + i, _mm_sqrt_pd(_mm_loadu_pd(in + i)));
  for (int i = 0; i < divisions; i += 2)
    _mm_storeu_pd(out + i, _mm_div_pd(_mm_loadu_pd(in + i + 1), _mm_loadu_pd(in + i)));
}

}  // namespace

StepLanes FloorWidth() { return GravityStepLanes(); }

int FloorLaneCount(StepLanes lanes) {
  switch (lanes) {
    case StepLanes::Avx512: return 8;
    case StepLanes::Avx: return 4;
    case StepLanes::Sse2: return 2;
  }
  return 2;
}

void GravityFloor(StepLanes lanes, int sqrts, int divisions, const double* in, double* out) {
  switch (lanes) {
    case StepLanes::Avx512: return FloorAvx512(sqrts, divisions, in, out);
    case StepLanes::Avx: return FloorAvx(sqrts, divisions, in, out);
    case StepLanes::Sse2: return FloorSse2(sqrts, divisions, in, out);
  }
}
