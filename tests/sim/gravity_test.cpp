#include "sim/gravity.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gravity_lanes_generic.h"
#include "gravity_literal_unoptimised.h"
#include "sim/gravity_lanes.h"

namespace {

struct State {
  double x, y, z, vx, vy, vz;
};

Body MakeBody(State s, double mass) {
  Body b;
  b.x = s.x, b.y = s.y, b.z = s.z;
  b.vx = s.vx, b.vy = s.vy, b.vz = s.vz;
  b.mass = mass;
  return b;
}

// Compares exactly, without a tolerance, so the expected values must be the very doubles a step
// yields. Since -0 == +0, the sign of a zero goes unnoticed here; StateBits is the helper that
// sees it.
void ExpectState(const Body& b, const State& want, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(b.x, want.x);
  EXPECT_EQ(b.y, want.y);
  EXPECT_EQ(b.z, want.z);
  EXPECT_EQ(b.vx, want.vx);
  EXPECT_EQ(b.vy, want.vy);
  EXPECT_EQ(b.vz, want.vz);
}

// Every bit of the fields a step changes; -0 and +0 differ here.
std::vector<uint64_t> StateBits(const std::vector<Body>& bodies) {
  std::vector<uint64_t> bits;
  for (const Body& b : bodies) {
    for (double v : {b.x, b.y, b.z, b.vx, b.vy, b.vz}) bits.push_back(std::bit_cast<uint64_t>(v));
  }
  return bits;
}

TEST(GravityStep, TwoBodiesAtAThreeFourFiveDistance) {
  // r = 5, r^3 = 125: body 0 is pulled by 250 / 125 = 2 per unit of offset,
  // body 1 by 125 / 125 = 1; every value is exact.
  Body bodies[2] = {MakeBody({0, 0, 0, 0, 0, 0}, 125), MakeBody({3, 4, 0, 0, 0, 0}, 250)};
  GravityStep(1, bodies);
  // Velocities change first and positions then move by the new velocity: body 0 gains 2 * 3 and 2
  // * 4 and lands on (6, 8), body 1 gains -3 and -4 and lands on the origin.
  ExpectState(bodies[0], {6, 8, 0, 6, 8, 0}, "body 0");
  ExpectState(bodies[1], {0, 0, 0, -3, -4, 0}, "body 1");
}

TEST(GravityStep, ThreeBodiesMatchAnIndependentComputation) {
  // A star, a planet and its moon slightly out of the plane, in step units;
  // the expected states were computed separately in Python's IEEE doubles.
  Body bodies[3] = {MakeBody({0, 0, 0, 0, 0, 0}, 4e8), MakeBody({1.5e8, 0, 0, 0, 2.5e6, 0}, 1200),
                    MakeBody({1.5e8 + 3.8e5, 0, 1000, 0, 2.5e6 + 8.8e4, 0}, 15)};
  // clang-format off
  const State afterOne[3] = {
      {5.3996635014515006e-14, 0.0, 4.410837087256749e-21, 5.3996635014515006e-14, 0.0, 4.410837087256749e-21},
      {149999999.99999997, 2500000.0, 2.7336062443822543e-13, -1.7673900740491255e-08, 2500000.0, 2.7336062443822543e-13},
      {150379999.99999997, 2588000.0, 999.9999999999781, -2.5998207814433255e-08, 2588000.0, -2.1986472277384884e-11},
  };
  // clang-format on
  // clang-format off
  const State afterThree[3] = {
      {3.2384484935873266e-13, 3.597466554489865e-15, 2.6453278148779024e-20, 1.6187745339485541e-13, 2.6975377305192303e-15, 1.3222725731237745e-20},
      {149999999.99999988, 7499999.999999999, 1.529833669760194e-12, -5.3018805247158226e-08, 2499999.999999999, 7.303545244887845e-13},
      {150379999.99999982, 7763999.999999993, 999.999999999877, -7.522767075681998e-08, 2587999.9999999944, -5.878096797860245e-11},
  };
  // clang-format on
  GravityStep(2, bodies);
  for (int i = 0; i < 3; ++i) ExpectState(bodies[i], afterOne[i], "step 1, body " + std::to_string(i));
  GravityStep(2, bodies);
  GravityStep(2, bodies);
  for (int i = 0; i < 3; ++i) ExpectState(bodies[i], afterThree[i], "step 3, body " + std::to_string(i));
}

TEST(GravityStep, ASingleBodyMovesInAStraightLine) {
  Body bodies[1] = {MakeBody({10, -20, 30, 1.5, -2.25, 0.5}, 1e20)};
  // A last index of 0 means one body and no pairs, so the large mass has no effect. The sums are
  // exact in binary: 10 + 100 * 1.5 = 160, -20 - 100 * 2.25 = -245 and 30 + 100 * 0.5 = 80.
  for (int k = 1; k <= 100; ++k) GravityStep(0, bodies);
  ExpectState(bodies[0], {160, -245, 80, 1.5, -2.25, 0.5}, "after 100 steps");
}

TEST(GravityStep, EqualMassesAtRestKeepTheirCentreOfMass) {
  // The two bodies mirror each other through the origin with equal masses, so both sides of the
  // pair go through the same roundings with opposite signs. That is why exact equality can be
  // asked for after each step.
  Body bodies[2] = {MakeBody({-7, 3, 1, 0, 0, 0}, 9), MakeBody({7, -3, -1, 0, 0, 0}, 9)};
  for (int k = 0; k < 5; ++k) {
    GravityStep(1, bodies);
    EXPECT_EQ(bodies[0].x, -bodies[1].x) << "step " << k;
    EXPECT_EQ(bodies[0].y, -bodies[1].y) << "step " << k;
    EXPECT_EQ(bodies[0].z, -bodies[1].z) << "step " << k;
    EXPECT_EQ(bodies[0].vx, -bodies[1].vx) << "step " << k;
  }
  EXPECT_GT(bodies[0].vx, 0);  // towards the other body
  EXPECT_LT(bodies[0].vy, 0);
}

TEST(GravityStep, AMasslessBodyIsPulledAndPullsNothing) {
  // r^3 = 1000: the massless body is pulled by 500 / 1000 per unit of offset.
  Body bodies[2] = {MakeBody({0, 0, 0, 0.25, 0, 0}, 500), MakeBody({10, 0, 0, 0, 0, 0}, 0)};
  GravityStep(1, bodies);
  ExpectState(bodies[0], {0.25, 0, 0, 0.25, 0, 0}, "the massive body");
  ExpectState(bodies[1], {5, 0, 0, -5, 0, 0}, "the massless body");
}

TEST(GravityStep, BodiesApartOnlyInZAttractThroughZ) {
  // r = 2 and r^3 = 8, so each is pulled by 8 / 8 = 1 per unit of offset. Both move 2 along z and
  // so change places.
  Body bodies[2] = {MakeBody({5, 5, 0, 0, 0, 0}, 8), MakeBody({5, 5, 2, 0, 0, 0}, 8)};
  GravityStep(1, bodies);
  ExpectState(bodies[0], {5, 5, 2, 0, 0, 2}, "lower body");
  ExpectState(bodies[1], {5, 5, 0, 0, 0, -2}, "upper body");
}

TEST(GravityStep, BodiesAtOnePointIgnoreEachOtherButFeelTheRest) {
  // Bodies 0 and 1 coincide; body 2 pulls both, and nothing turns infinite.
  Body bodies[3] = {MakeBody({0, 0, 0, -0.0, 0, 0}, 5), MakeBody({0, 0, 0, 0, 0, -0.0}, 7),
                    MakeBody({0, 2, 0, 0, 0, 0}, 8)};
  // Body 2 is 2 away from both, so r^3 = 8: bodies 0 and 1 each gain 8 / 8 * 2 = 2 in y, and body
  // 2 gains -(5 + 7) / 8 * 2 = -3, which takes it from 2 to -1.
  GravityStep(2, bodies);
  ExpectState(bodies[0], {0, 2, 0, 0, 2, 0}, "body 0");
  ExpectState(bodies[1], {0, 2, 0, 0, 2, 0}, "body 1");
  ExpectState(bodies[2], {0, -1, 0, 0, -3, 0}, "body 2");
}

// A plausible system in step units (a day's step around a star of about a
// solar mass) with n bodies: the star, then bodies on roughly circular orbits
// at scattered radii and phases, a little out of the plane.
std::vector<Body> OrbitingSystem(int n) {
  std::vector<Body> bodies;
  const double starMass = 9.9e20;
  bodies.push_back(MakeBody({1.0e3, -2.0e3, 5.0, 0.1, -0.3, 0.0}, starMass));
  uint32_t seed = 12345;
  // A fixed seed makes every call build the same system. The multiplication wraps modulo 2^32, and
  // the upper 24 bits divided by 2^24 give a value from 0 up to but not including 1.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (int i = 1; i < n; ++i) {
    const double r = 5e7 + 1.2e9 * next();
    const double phase = 6.283185307179586 * next();
    // The speed of a circular orbit, sqrt(M / r); no gravitational constant appears because
    // step-unit masses already contain it. The velocity below is at right angles to the radius,
    // (-sin, cos) against (cos, sin).
    const double speed = std::sqrt(starMass / r);
    bodies.push_back(MakeBody({r * std::cos(phase), r * std::sin(phase), 1e5 * (next() - 0.5),
                               -speed * std::sin(phase), speed * std::cos(phase), 10 * (next() - 0.5)},
                              starMass * 1e-6 * (1 + 1000 * next())));
  }
  return bodies;
}

}  // namespace

TEST(GravityStep, EveryLaneWidthKeepsEveryBitOfTheReference) {
  struct Row {
    const char* name;
    int n;
    bool coincidentPair;  // bodies 1 and 2 start at one point, one with -0 velocities
  };
  // Every size a run can have, since how the diagonals of pairs fill the lane
  // groups depends on n; the last rows come after a larger run, so what that
  // run left in the lanes' static storage must not reach them.
  // clang-format off
  const Row rows[] = {
      {"1 body", 1, false},     {"2 bodies", 2, false},   {"3 bodies", 3, false},
      {"4 bodies", 4, false},   {"5 bodies", 5, false},   {"6 bodies", 6, false},
      {"7 bodies", 7, false},   {"8 bodies", 8, false},   {"9 bodies", 9, false},
      {"10 bodies", 10, false}, {"11 bodies", 11, false}, {"12 bodies", 12, false},
      {"12 bodies, two at one point", 12, true}, {"7 bodies, two at one point", 7, true},
      {"3 bodies, two at one point", 3, true},
  };
  // clang-format on
  constexpr int Steps = 3000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Body> start = OrbitingSystem(row.n);
    if (row.coincidentPair) {
      // Body 2 is put onto body 1 but keeps its own velocity, so the pair coincides at the start
      // and then parts.
      start[2].x = start[1].x, start[2].y = start[1].y, start[2].z = start[1].z;
      start[1].vx = start[1].vy = start[1].vz = -0.0;
    }
    const int8_t lastIndex = int8_t(row.n - 1);
    // Each run needs its own copy, since a step overwrites the bodies it is given.
    std::vector<Body> reference = start, unoptimised = start, chosen = start;
    for (int k = 0; k < Steps; ++k) {
      GravityStepReference(lastIndex, reference.data());
      LiteralStepUnoptimised(lastIndex, unoptimised.data());
      GravityStep(lastIndex, chosen.data());
    }
    const std::vector<uint64_t> want = StateBits(reference);
    EXPECT_EQ(StateBits(unoptimised), want) << "the unoptimised literal loop";
    EXPECT_EQ(StateBits(chosen), want) << "GravityStep";
    for (StepLanes lanes : AllStepLanes) {
      // Lanes this processor lacks are passed over without failing; the generic kernels below
      // still run at all three widths.
      if (!LanesSupported(lanes)) continue;
      std::vector<Body> bodies = start;
      for (int k = 0; k < Steps; ++k) GravityStepWith(lanes, lastIndex, bodies.data());
      EXPECT_EQ(StateBits(bodies), want) << LanesName(lanes) << " lanes";
    }
    // The kernels are entered directly here, without GravityStep in front, so they are called only
    // where there is at least one pair. They take the number of bodies, not the last index.
    if (row.n >= 2) {
      const struct {
        const char* name;
        void (*advance)(int, Body*);
      } generic[] = {{"2 generic lanes", AdvanceGenericLanes2},
                     {"4 generic lanes", AdvanceGenericLanes4},
                     {"8 generic lanes", AdvanceGenericLanes8}};
      for (const auto& kernel : generic) {
        std::vector<Body> bodies = start;
        for (int k = 0; k < Steps; ++k) kernel.advance(row.n, bodies.data());
        EXPECT_EQ(StateBits(bodies), want) << kernel.name;
      }
    }
    // Runs that all ended in the same infinity or NaN could match without showing anything about
    // the arithmetic, so the reference itself is checked too.
    for (const Body& b : reference) {
      ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.vx)) << "the fixture must stay finite";
    }
  }
}

TEST(StepUnits, ConvertEachFieldInAndOut) {
  struct Row {
    double dt, massFactor, vx, vz, mass;  // the step-unit values expected
  };
  // Computed separately: (6.6726e-20 * dt) * dt, (v * dt) / 1000, m * factor.
  const Row rows[] = {
      {86400, 4.981069209600001e-10, 2572992.0, -1080.0, 2974694531973120.5},
      {-3600, 8.6476896e-13, -107208.0, 45.0, 5164400229120.001},  // backwards in time
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("dt " + std::to_string(row.dt));
    Body b;
    b.name = "Earth";
    b.colour = 9;
    b.enabled = true;
    b.x = 1.496e11, b.y = -1.496e11, b.z = 0;
    b.radius = 6.371e6;
    b.vx = 29780, b.vy = 0, b.vz = -12.5;
    b.mass = 5.972e24;
    b.screenX = 17, b.screenY = 4, b.screenRadius = 3;
    const Body before = b;
    ToStepUnits(0, row.dt, &b);
    EXPECT_EQ(b.x, 149600000.0);
    EXPECT_EQ(b.y, -149600000.0);
    EXPECT_EQ(b.radius, 6371.0);
    EXPECT_EQ(b.vx, row.vx);
    EXPECT_EQ(b.vz, row.vz);
    EXPECT_EQ(b.mass, row.mass);
    EXPECT_GT(b.mass, 0);
    EXPECT_EQ(b.screenX, -1);
    EXPECT_EQ(b.screenY, -1);
    EXPECT_EQ(b.screenRadius, 0);
    EXPECT_EQ(b.name, "Earth");
    EXPECT_EQ(b.colour, 9);
    EXPECT_TRUE(b.enabled);

    FromStepUnits(0, row.dt, &b);
    for (auto [got, want] : {std::pair{b.x, before.x},
                             {b.y, before.y},
                             {b.z, before.z},
                             {b.radius, before.radius},
                             {b.vx, before.vx},
                             {b.vy, before.vy},
                             {b.vz, before.vz},
                             {b.mass, before.mass}}) {
      EXPECT_DOUBLE_EQ(got, want);
    }
  }
}

TEST(StepUnits, WriteVelocitiesBackToTheBit) {
  // A run that takes no step writes back 1000 * ((v * dt) / 1000 / dt), which
  // for these velocities is not v itself; computed separately, in that order.
  struct Row {
    double v, back;
  };
  const Row rows[] = {
      {35000.1, 35000.100000000006},
      {-54.6, -54.599999999999994},
      {12345.678, 12345.678000000002},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("v " + std::to_string(row.v));
    Body b;
    b.vx = b.vy = b.vz = row.v;
    ToStepUnits(0, 86400, &b);
    FromStepUnits(0, 86400, &b);
    EXPECT_EQ(b.vx, row.back);
    EXPECT_EQ(b.vy, row.back);
    EXPECT_EQ(b.vz, row.back);
  }
}

TEST(StepUnits, ConversionCoversExactlyBodiesZeroToLastIndex) {
  Body bodies[3];
  for (Body& b : bodies) b.x = 5000, b.screenX = 7;
  // Last index 1 covers bodies 0 and 1. Body 2 lies just past the range and must keep both its
  // metres and its screen column.
  ToStepUnits(1, 60, bodies);
  EXPECT_EQ(bodies[1].x, 5);
  EXPECT_EQ(bodies[1].screenX, -1);
  EXPECT_EQ(bodies[2].x, 5000);
  EXPECT_EQ(bodies[2].screenX, 7);
  FromStepUnits(1, 60, bodies);
  EXPECT_EQ(bodies[1].x, 5000);
  EXPECT_EQ(bodies[2].x, 5000);
}
