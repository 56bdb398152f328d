// Interim, until the lanes are kept to the processors that have them: the
// browser build takes the literal loop, which the lanes match bit for bit.
#include "sim/gravity.h"

void GravityStep(int8_t lastIndex, Body* bodies) { GravityStepReference(lastIndex, bodies); }
