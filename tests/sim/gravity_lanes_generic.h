// The lane kernel that every instruction set's file includes, built here in
// the compiler's generic vectors of two, four and eight doubles. The bit
// tables hold these to the reference loop on any processor, so the kernel's
// grouping of pairs is checked at every width, the eight lanes of AVX-512
// included, also where the processor has no such lanes.
#pragma once
#include "catalogue/body_list.h"

void AdvanceGenericLanes2(int n, Body* bodies);
void AdvanceGenericLanes4(int n, Body* bodies);
void AdvanceGenericLanes8(int n, Body* bodies);
