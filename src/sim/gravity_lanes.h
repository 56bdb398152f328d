// The lane widths the fast gravity step can run with, for GravityStep's own
// choice and for tests and benchmarks that hold every width to the reference
// loop. Lanes exist in x86-64 builds only; elsewhere no width is supported and
// GravityStep is the reference loop itself.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

// SSE2's two doubles (every x86-64 has them), AVX's four, AVX-512's eight.
enum class StepLanes : uint8_t { Sse2, Avx, Avx512 };
constexpr StepLanes AllStepLanes[] = {StepLanes::Sse2, StepLanes::Avx, StepLanes::Avx512};

// The width's name, for test and benchmark reports.
constexpr const char* LanesName(StepLanes lanes) {
  switch (lanes) {
    case StepLanes::Sse2: return "sse2";
    case StepLanes::Avx: return "avx";
    case StepLanes::Avx512: return "avx512";
  }
  return "?";
}
// Whether this build has the width and this processor (and its operating
// system) can run it.
bool LanesSupported(StepLanes lanes);
// GravityStep with the given width, which must be supported; fewer than two
// or more than twelve bodies take the reference loop.
void GravityStepWith(StepLanes lanes, int8_t lastIndex, Body* bodies);
// The width GravityStep takes with five bodies or more on this processor
// (x86-64 builds only).
StepLanes GravityStepLanes();
