// The physics: step units and one semi-implicit Euler step of all pairs.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

constexpr double GravityConstantKm = 6.6726e-20;  // km^3 kg^-1 s^-2

// Bodies 0..lastIndex into step units (km, km per step, G*m*dt^2), marks reset.
void ToStepUnits(int8_t lastIndex, double dt, Body* bodies);
// One time step of bodies 0..lastIndex, in step units. Pairs of bodies at
// exactly the same point are skipped. Bit for bit the same as the reference.
void GravityStep(int8_t lastIndex, Body* bodies);
// The same step as a literal scalar loop: the definition GravityStep keeps to.
void GravityStepReference(int8_t lastIndex, Body* bodies);
// Back into SI units with the same mass factor as the conversion in.
void FromStepUnits(int8_t lastIndex, double dt, Body* bodies);
