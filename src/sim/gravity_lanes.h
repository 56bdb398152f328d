// The lane widths the fast gravity step can run with, for GravityStep's own
// choice and for tests that hold every width to the reference loop.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

enum class StepLanes : uint8_t { Sse2, Avx };

// Whether this processor (and its operating system) can run the lane width.
bool LanesSupported(StepLanes lanes);
// GravityStep with the given width, which must be supported; more than twelve
// bodies take the reference loop.
void GravityStepWith(StepLanes lanes, int8_t lastIndex, Body* bodies);
