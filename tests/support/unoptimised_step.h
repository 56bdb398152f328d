// The gravity step's literal loop, compiled without optimisation, in step
// units (km, km per step, G m dt^2): the reference the simulation's optimised
// forms must match bit for bit, and a run of the shipped catalogue for the
// catalogue's tests, which cannot call the simulation above them.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

void LiteralStepUnoptimised(int8_t lastIndex, Body* b);
