// A golden table for the whole road from catalogue to file: eight stars of a
// tight cluster, stepped, written back and saved. The set is chaotic, so a
// difference in the last bit of any step grows into the saved digits; every
// build (any compiler, any processor, any lane width) must save exactly the
// stored bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "sim/gravity.h"
#include "sim/gravity_lanes.h"
#include "support/catalogue_builder.h"
#include "support/scratch_folder.h"
#include "support/source_tree.h"
#include "support/whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double ClusterDt = 21600;  // six hours
constexpr int ClusterSteps = 2000;   // about a year and four months
constexpr int8_t ClusterLast = 7;

// Mass, radius, x, y, z, vx, vy, vz in SI units, as the catalogue holds them.
std::vector<Body> Cluster() {
  const double rows[8][8] = {
      {2.0e30, 7.0e8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {1.5e30, 6.0e8, 1.2e11, 0.3e11, -0.1e11, -3.0e3, 2.2e4, 1.0e3},
      {1.1e30, 5.0e8, -0.9e11, 0.8e11, 0.2e11, -1.5e4, -1.1e4, -2.0e3},
      {1.8e30, 6.5e8, 0.4e11, -1.3e11, 0.05e11, 2.1e4, 4.0e3, 0.5e3},
      {0.9e30, 4.5e8, -1.5e11, -0.6e11, -0.3e11, 8.0e3, -1.7e4, 1.5e3},
      {1.3e30, 5.5e8, 1.7e11, -0.9e11, 0.4e11, 1.0e4, 1.4e4, -1.0e3},
      {0.7e30, 4.0e8, -0.3e11, 1.8e11, -0.25e11, 1.9e4, 2.0e3, 2.5e3},
      {1.6e30, 6.2e8, 0.8e11, 1.1e11, 0.15e11, -1.6e4, 9.0e3, -0.5e3},
  };
  std::vector<Body> bodies;
  for (int i = 0; i < 8; ++i) {
    Body b;
    b.name = "Star " + std::to_string(i + 1);
    b.colour = uint8_t(i + 8);
    b.enabled = true;
    double* fields[] = {&b.mass, &b.radius, &b.x, &b.y, &b.z, &b.vx, &b.vy, &b.vz};
    for (int f = 0; f < 8; ++f) *fields[f] = rows[i][f];
    bodies.push_back(b);
  }
  return bodies;
}

std::string GoldenPath() { return SourcePath("tests/sim/gravity_golden_cluster.cvn"); }

class GravityGoldenTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    golden = ReadWholeFile(GoldenPath());
    ASSERT_FALSE(golden.empty()) << GoldenPath();
  }
  // The cluster stepped as a run steps it, then saved; `nudge` changes the
  // starting state in step units before the first step.
  std::string SavedAfterSteps(void (*step)(int8_t, Body*), void (*nudge)(Body*) = nullptr) {
    std::vector<Body> bodies = Cluster();
    ToStepUnits(ClusterLast, ClusterDt, bodies.data());
    if (nudge != nullptr) nudge(bodies.data());
    for (int k = 0; k < ClusterSteps; ++k) step(ClusterLast, bodies.data());
    FromStepUnits(ClusterLast, ClusterDt, bodies.data());
    for (const Body& b : bodies) {
      EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.vx)) << "the cluster must stay finite";
    }
    Catalogue catalogue(bodies);
    const std::string path = (dir / "CLUSTER.CVN").string();
    EXPECT_EQ(SaveBodies(path, catalogue.list).status, SaveStatus::Saved);
    return ReadWholeFile(path);
  }

  std::string golden;
};

template <StepLanes lanes>
void StepWith(int8_t lastIndex, Body* bodies) {
  GravityStepWith(lanes, lastIndex, bodies);
}

TEST_F(GravityGoldenTest, EveryStepSavesTheStoredBytes) {
  // The stored file was also checked against the same steps taken separately
  // in Python's IEEE doubles.
  EXPECT_EQ(SavedAfterSteps(GravityStepReference), golden) << "the reference loop";
  EXPECT_EQ(SavedAfterSteps(GravityStep), golden) << "GravityStep";
  const struct {
    StepLanes lanes;
    void (*step)(int8_t, Body*);
  } widths[] = {{StepLanes::Sse2, StepWith<StepLanes::Sse2>},
                {StepLanes::Avx, StepWith<StepLanes::Avx>},
                {StepLanes::Avx512, StepWith<StepLanes::Avx512>}};
  for (const auto& width : widths) {
    if (!LanesSupported(width.lanes)) continue;
    EXPECT_EQ(SavedAfterSteps(width.step), golden) << LanesName(width.lanes) << " lanes";
  }
}

TEST_F(GravityGoldenTest, OneBitAtTheStartChangesTheSavedBytes) {
  // Without this the table could pass for a build that is off in the last
  // bits: the cluster must carry one unit in the last place into the file.
  auto nudge = [](Body* bodies) { bodies[3].x = std::nextafter(bodies[3].x, INFINITY); };
  EXPECT_NE(SavedAfterSteps(GravityStepReference, nudge), golden);
}

}  // namespace
