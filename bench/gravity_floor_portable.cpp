// The floor where the step is the literal loop: one number at a time, whatever
// the width asked for (none is supported here).
#include <cmath>

#include "gravity_floor.h"

StepLanes FloorWidth() { return StepLanes::Sse2; }

int FloorLaneCount(StepLanes) { return 1; }

void GravityFloor(StepLanes, int sqrts, int divisions, const double* in, double* out) {
  for (int i = 0; i < sqrts; ++i) out[i] = std::sqrt(in[i]);
  for (int i = 0; i < divisions; ++i) out[i] = in[i + 1] / in[i];
}
