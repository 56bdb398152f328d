// GravityStep on processors the build has no lanes for: the reference loop,
// which is the definition every other form of the step keeps to.
#include "sim/gravity.h"
#include "sim/gravity_lanes.h"

bool LanesSupported(StepLanes) { return false; }

void GravityStepWith(StepLanes, int8_t lastIndex, Body* bodies) { GravityStepReference(lastIndex, bodies); }

void GravityStep(int8_t lastIndex, Body* bodies) { GravityStepReference(lastIndex, bodies); }
