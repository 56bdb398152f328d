// The literal gravity loop once more, in a file the build compiles without
// optimisation, so that what an optimising compiler may do to the library's
// loops (contracting into fused multiply-adds, reordering) shows up as a
// difference in the bit tables.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

void LiteralStepUnoptimised(int8_t lastIndex, Body* bodies);
