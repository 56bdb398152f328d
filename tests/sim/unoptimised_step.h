// The gravity step's literal loop, compiled without optimisation: the
// reference the step's optimised forms must match bit for bit.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

void LiteralStepUnoptimised(int8_t lastIndex, Body* b);
