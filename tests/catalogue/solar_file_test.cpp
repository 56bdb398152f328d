// The default catalogue shipped at the repository root, as tools/make_solar.py
// writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "catalogue/body_file.h"
#include "catalogue_fixtures.h"
#include "support/unoptimised_step.h"

namespace {

std::string SolarPath() {
  const char* root = std::getenv("CORVALEN_SOURCE_DIR");
  return (fs::path(root != nullptr ? root : "../..") / "SOLAR.CVN").string();
}

class SolarFileTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    const LoadResult result = LoadBodies(SolarPath(), list);
    ASSERT_EQ(result.status, LoadStatus::Loaded) << SolarPath() << ": " << result.reason;
    bodies = BodiesOf(list);
  }
  BodyList list = nullptr;
  ListGuard guard{list};
  std::vector<Body> bodies;
};

TEST_F(SolarFileTest, HoldsTheSunFirstThenThePlanetsMoonAndPlutoThenDisabledBodies) {
  const std::vector<std::string> enabled = {"Sun",    "Mercury", "Venus",  "Earth",   "Moon", "Mars",
                                            "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  ASSERT_GT(bodies.size(), enabled.size());
  std::set<int> colours;
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(bodies[i].name);
    if (i < enabled.size()) {
      EXPECT_EQ(bodies[i].name, enabled[i]);
    }
    EXPECT_EQ(bodies[i].enabled, i < enabled.size());
    EXPECT_LE(bodies[i].name.size(), NameCapacity);
    EXPECT_LT(bodies[i].colour, 16);
    EXPECT_NE(bodies[i].colour, 0);  // black does not show on the plot
    EXPECT_GT(bodies[i].mass, 0);
    EXPECT_GT(bodies[i].radius, 0);
    colours.insert(bodies[i].colour);
  }
  EXPECT_EQ(colours.size(), bodies.size());
  EXPECT_EQ(bodies[0].colour, 14);  // yellow
}

TEST_F(SolarFileTest, IsExactlyWhatTheProgramWouldWrite) {
  ASSERT_EQ(SaveBodies(PathOf("resaved.cvn"), list).status, SaveStatus::Saved);
  EXPECT_EQ(ReadWholeFile(PathOf("resaved.cvn")), ReadWholeFile(SolarPath()));
}

TEST_F(SolarFileTest, HasNoTotalMomentum) {
  double momentum[3] = {0, 0, 0};
  double scale = 0;  // the momentum of the largest single contribution
  for (const Body& body : bodies) {
    if (!body.enabled) continue;
    momentum[0] += body.mass * body.vx;
    momentum[1] += body.mass * body.vy;
    momentum[2] += body.mass * body.vz;
    scale = std::max(scale, body.mass * std::hypot(body.vx, body.vy, body.vz));
  }
  for (double p : momentum) EXPECT_LT(std::fabs(p), 1e-12 * scale);
}

TEST_F(SolarFileTest, BringsTheEarthBackAfterOneYearOfDailySteps) {
  const double dtSeconds = 86400;
  const double massFactor = (6.6726e-20 * dtSeconds) * dtSeconds;
  std::vector<Body> run;
  for (Body body : bodies) {
    if (!body.enabled) continue;
    body.x /= 1000, body.y /= 1000, body.z /= 1000;
    body.vx = body.vx * dtSeconds / 1000, body.vy = body.vy * dtSeconds / 1000, body.vz = body.vz * dtSeconds / 1000;
    body.mass *= massFactor;
    run.push_back(body);
  }
  const size_t sun = 0, earth = 3;
  ASSERT_GT(run.size(), earth);
  ASSERT_EQ(run[earth].name, "Earth");
  auto fromSun = [&](const std::vector<Body>& b) {
    return std::vector<double>{b[earth].x - b[sun].x, b[earth].y - b[sun].y, b[earth].z - b[sun].z};
  };
  const std::vector<double> start = fromSun(run);
  for (int day = 0; day < 365; ++day) LiteralStepUnoptimised(int8_t(run.size() - 1), run.data());
  const std::vector<double> end = fromSun(run);
  const double distance = std::hypot(start[0], start[1], start[2]);
  const double miss = std::hypot(end[0] - start[0], end[1] - start[1], end[2] - start[2]);
  EXPECT_LT(miss, 0.02 * distance) << "missed by " << miss << " km of " << distance;
  EXPECT_NEAR(distance, 1.47e8, 0.01e8);  // early January: near perihelion
}

}  // namespace
