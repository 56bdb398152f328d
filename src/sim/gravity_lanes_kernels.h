// The lane kernels of an x86-64 build. Each instruction set has a file of its
// own, compiled for that set alone, so that nothing of it can leak into code
// that runs before the processor has been asked what it has.
#pragma once
#include "catalogue/body_list.h"

// The most bodies a kernel takes: a run's working array.
constexpr int LaneCapacity = 12;

// One gravity step of bodies 0 .. n - 1, 2 <= n <= LaneCapacity, bit for bit
// the reference loop's.
void AdvanceSse2(int n, Body* bodies);
void AdvanceAvx(int n, Body* bodies);
void AdvanceAvx512(int n, Body* bodies);
