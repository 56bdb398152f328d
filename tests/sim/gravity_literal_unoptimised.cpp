/*
 * Advances the bodies in place by one step, pair by pair in scalar arithmetic, each position
 * moving by its already updated velocity.
 */
#include "gravity_literal_unoptimised.h"

#include <cmath>

void LiteralStepUnoptimised(int8_t lastIndex, Body* b) {
  for (int i = 0; i < lastIndex; ++i) {
    for (int j = i + 1; j <= lastIndex; ++j) {
      double dx = b[j].x - b[i].x;
      double dy = b[j].y - b[i].y;
      double dz = b[j].z - b[i].z;
      double r2 = dz * dz + (dy * dy + dx * dx);
      double r3 = r2 * std::sqrt(r2);
      // For two bodies at one point the division would give infinity, and infinity times a zero
      // offset NaN.
      if (r3 == 0) continue;
      double ai = b[j].mass / r3;
      double aj = b[i].mass / r3;
      b[i].vx = ai * dx + b[i].vx;
      b[i].vy = ai * dy + b[i].vy;
      b[i].vz = ai * dz + b[i].vz;
      b[j].vx = b[j].vx - aj * dx;
      b[j].vy = b[j].vy - aj * dy;
      b[j].vz = b[j].vz - aj * dz;
    }
    // Later passes pair only higher indices, so nothing reads this position again.
    b[i].x = b[i].x + b[i].vx;
    b[i].y = b[i].y + b[i].vy;
    b[i].z = b[i].z + b[i].vz;
  }
  b[lastIndex].x = b[lastIndex].x + b[lastIndex].vx;
  b[lastIndex].y = b[lastIndex].y + b[lastIndex].vy;
  b[lastIndex].z = b[lastIndex].z + b[lastIndex].vz;
}
