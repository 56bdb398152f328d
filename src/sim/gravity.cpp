#include "sim/gravity.h"

#include <cmath>

#include "sim/plotting.h"

namespace {

// G * dt * dt, formed left to right; positive for any dt other than zero.
double MassFactor(double dt) { return (GravityConstantKm * dt) * dt; }

}  // namespace

void ToStepUnits(int8_t lastIndex, double dt, Body* bodies) {
  const double massFactor = MassFactor(dt);
  for (int i = 0; i <= lastIndex; ++i) {
    Body& b = bodies[i];
    b.x = b.x / 1000;
    b.y = b.y / 1000;
    b.z = b.z / 1000;
    b.radius = b.radius / 1000;
    b.vx = (b.vx * dt) / 1000;
    b.vy = (b.vy * dt) / 1000;
    b.vz = (b.vz * dt) / 1000;
    b.mass = b.mass * massFactor;
    // Nothing of this run has been drawn yet, so the first plot wipes nothing.
    ForgetMark(b);
  }
}

void FromStepUnits(int8_t lastIndex, double dt, Body* bodies) {
  const double massFactor = MassFactor(dt);
  for (int i = 0; i <= lastIndex; ++i) {
    Body& b = bodies[i];
    b.x = 1000 * b.x;
    b.y = 1000 * b.y;
    b.z = 1000 * b.z;
    b.radius = 1000 * b.radius;
    // With dt = 0 these are 0 / 0: the run's write-back refuses such a state.
    b.vx = 1000 * (b.vx / dt);
    b.vy = 1000 * (b.vy / dt);
    b.vz = 1000 * (b.vz / dt);
    b.mass = b.mass / massFactor;
  }
}

// Pair by pair, lower index first, both members pulled in the same visit. A
// body moves only once every pair containing it is done, so all pulls of a step
// come from the positions at its start. The fast step reproduces this to the bit.
void GravityStepReference(int8_t lastIndex, Body* bodies) {
  for (int i = 0; i < lastIndex; ++i) {
    Body& bi = bodies[i];
    for (int j = i + 1; j <= lastIndex; ++j) {
      Body& bj = bodies[j];
      const double dx = bj.x - bi.x;
      const double dy = bj.y - bi.y;
      const double dz = bj.z - bi.z;
      const double r2 = dz * dz + (dy * dy + dx * dx);
      const double r3 = r2 * std::sqrt(r2);
      // Two bodies at one point pull with no defined force: the pair is
      // skipped, which keeps an infinity from spreading to every body.
      if (r3 == 0) continue;
      const double ai = bj.mass / r3;
      const double aj = bi.mass / r3;
      bi.vx = ai * dx + bi.vx;
      bi.vy = ai * dy + bi.vy;
      bi.vz = ai * dz + bi.vz;
      bj.vx = bj.vx - aj * dx;
      bj.vy = bj.vy - aj * dy;
      bj.vz = bj.vz - aj * dz;
    }
    bi.x = bi.x + bi.vx;
    bi.y = bi.y + bi.vy;
    bi.z = bi.z + bi.vz;
  }
  if (lastIndex >= 0) {
    Body& last = bodies[lastIndex];
    last.x = last.x + last.vx;
    last.y = last.y + last.vy;
    last.z = last.z + last.vz;
  }
}
