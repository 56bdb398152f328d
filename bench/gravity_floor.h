// What the gravity step cannot go below: its square roots and divisions alone,
// packed into whole lanes of the width the step runs with, each one waiting
// on nothing but its load. The step's own figure is held against this one.
#pragma once

// The lanes the step itself takes on this processor (as many as the widest
// supported width has, 1 where there are none), and the floor at that width:
// `sqrts` square roots and `divisions` divisions of the numbers at `in`
// (at least as many as either, rounded up to whole lanes), the results to
// `out`.
int FloorLaneCount();
void GravityFloor(int sqrts, int divisions, const double* in, double* out);
