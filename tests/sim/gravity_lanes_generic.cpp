#include "gravity_lanes_generic.h"

#include <cmath>
#include <cstring>

#include "sim/gravity_lanes_kernels.h"

namespace {

// The helpers the kernel asks for, in plain element operations: each lane is
// correctly rounded, as the instruction sets' lanes are.
template <typename Lanes, int LaneCount>
struct GenericLanes {
  static Lanes Broadcast(double v) {
    Lanes lanes;
    for (int k = 0; k < LaneCount; ++k) lanes[k] = v;
    return lanes;
  }
  static Lanes Load(const double* p) {
    Lanes lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    return lanes;
  }
  static void Store(double* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
  static Lanes Sqrt(Lanes v) {
    for (int k = 0; k < LaneCount; ++k) v[k] = std::sqrt(v[k]);
    return v;
  }
  static Lanes LoadLanes(const Body* b, double Body::*field, int count, double pad) {
    Lanes lanes;
    for (int k = 0; k < LaneCount; ++k) lanes[k] = count > k ? b[k].*field : pad;
    return lanes;
  }
  static void StoreLanes(Body* b, double Body::*field, Lanes v, int count) {
    for (int k = 0; k < LaneCount && k < count; ++k) b[k].*field = v[k];
  }
  static Lanes Index() {
    Lanes lanes;
    for (int k = 0; k < LaneCount; ++k) lanes[k] = k;
    return lanes;
  }
};

// The kernel's source once per width: each namespace gives the names it uses.
#define CORVALEN_GENERIC_LANES(width)                               \
  constexpr int LaneCount = width;                                  \
  using Lanes = double __attribute__((vector_size(8 * LaneCount))); \
  using Helpers = GenericLanes<Lanes, LaneCount>;                   \
  const Lanes LaneIndex = Helpers::Index();                         \
  constexpr auto Broadcast = Helpers::Broadcast;                    \
  constexpr auto Load = Helpers::Load;                              \
  constexpr auto Store = Helpers::Store;                            \
  constexpr auto Sqrt = Helpers::Sqrt;                              \
  constexpr auto LoadLanes = Helpers::LoadLanes;                    \
  constexpr auto StoreLanes = Helpers::StoreLanes;

namespace two {
CORVALEN_GENERIC_LANES(2)
#include "sim/gravity_lanes.inc"
}  // namespace two

namespace four {
CORVALEN_GENERIC_LANES(4)
#include "sim/gravity_lanes.inc"
}  // namespace four

namespace eight {
CORVALEN_GENERIC_LANES(8)
#include "sim/gravity_lanes.inc"
}  // namespace eight

}  // namespace

void AdvanceGenericLanes2(int n, Body* bodies) { two::AdvanceLanes(n, bodies); }
void AdvanceGenericLanes4(int n, Body* bodies) { four::AdvanceLanes(n, bodies); }
void AdvanceGenericLanes8(int n, Body* bodies) { eight::AdvanceLanes(n, bodies); }
