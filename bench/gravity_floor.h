// What the gravity step cannot go below: its square roots and divisions alone,
// packed into whole lanes of a width, each one waiting on nothing but its
// load. The step's own figure is held against this one at the same width.
#pragma once

#include "sim/gravity_lanes.h"

// The width the step itself takes on this processor, for GravityFloor/n.
StepLanes FloorWidth();
// The lanes of the width (1 where the build has no lanes), and the floor at
// that width, which must be supported: `sqrts` square roots and `divisions`
// divisions of the numbers at `in` (at least as many as either, rounded up to
// whole lanes), the results to `out`.
int FloorLaneCount(StepLanes lanes);
void GravityFloor(StepLanes lanes, int sqrts, int divisions, const double* in, double* out);
