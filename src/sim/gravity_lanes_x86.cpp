// GravityStep on x86-64: the reference loop's arithmetic, several pairs at a
// time, in AVX's lanes where the processor has them, else in SSE2's, chosen
// once at run time so that one binary runs on any x86-64. Bit for bit the
// same results as GravityStepReference.
#include "sim/gravity.h"
#include "sim/gravity_lanes.h"
#include "sim/gravity_lanes_kernels.h"

namespace {

// Below this many bodies the literal loop is quicker, in either width:
// filling the lane arrays and forming lanes that hold no pair cost about as
// much as a few pairs (measured with AVX and SSE2 on an AMD EPYC core).
constexpr int FewestBodies = 5;

// AVX-512 is left to the tests and benchmarks. On an AMD EPYC core that has
// it, the step took longer at eight lanes than at four at every size (64 %
// at 5 bodies, 8 % at 12), though that core divides and takes roots twice as
// fast at eight: the step waits on each pair's chain of root and divisions
// and on filling the lanes, which wider lanes do not shorten, and a run's 66
// pairs at most leave more of the last group of eight empty.
StepLanes ChooseLanes() { return LanesSupported(StepLanes::Avx) ? StepLanes::Avx : StepLanes::Sse2; }

}  // namespace

StepLanes GravityStepLanes() {
  static const StepLanes chosen = ChooseLanes();
  return chosen;
}

bool LanesSupported(StepLanes lanes) {
  // libgcc's and compiler-rt's checks cover the operating system saving the
  // wide registers too.
  static const bool hasAvx = __builtin_cpu_supports("avx");
  static const bool hasAvx512 = __builtin_cpu_supports("avx512f");
  switch (lanes) {
    case StepLanes::Sse2: return true;
    case StepLanes::Avx: return hasAvx;
    case StepLanes::Avx512: return hasAvx512;
  }
  return false;
}

void GravityStepWith(StepLanes lanes, int8_t lastIndex, Body* bodies) {
  const int n = lastIndex + 1;
  if (n < 2 || n > LaneCapacity) {
    // No pair to gain on, or more bodies than a run holds.
    GravityStepReference(lastIndex, bodies);
    return;
  }
  switch (lanes) {
    case StepLanes::Avx512: AdvanceAvx512(n, bodies); return;
    case StepLanes::Avx: AdvanceAvx(n, bodies); return;
    case StepLanes::Sse2: AdvanceSse2(n, bodies); return;
  }
}

void GravityStep(int8_t lastIndex, Body* bodies) {
  if (lastIndex + 1 < FewestBodies) {
    GravityStepReference(lastIndex, bodies);
  } else {
    GravityStepWith(GravityStepLanes(), lastIndex, bodies);
  }
}
