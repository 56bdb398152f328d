// The default catalogue run with the program's own step: the Moon keeps its
// month and the Earth its year, as the real ones do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue/body_list.h"
#include "sim/gravity.h"
#include "sim/simulation.h"
#include "support/source_tree.h"
#include "turn_counter.h"

namespace {

std::string SolarPath() { return SourcePath("SOLAR.CVN"); }

class SolarOrbitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadBodies(SolarPath(), list).status, LoadStatus::Loaded) << SolarPath();
    RewindList(list);
    for (BodyNode* node = list; node != nullptr; node = node->next) {
      if (!node->body->enabled) continue;
      ASSERT_LT(count, MaxSimBodies);
      if (node->body->name == "Sun") sun = count;
      if (node->body->name == "Earth") earth = count;
      if (node->body->name == "Moon") moon = count;
      bodies[count++] = *node->body;
    }
    ASSERT_TRUE(sun >= 0 && earth >= 0 && moon >= 0);
  }
  void TearDown() override { ReleaseList(list); }

  BodyList list = nullptr;
  Body bodies[MaxSimBodies];
  int count = 0, sun = -1, earth = -1, moon = -1;
};

TEST_F(SolarOrbitsTest, GivesTheRealSiderealMonthAndYearInHourlySteps) {
  const double dtSeconds = 3600, stepsPerDay = 86400 / dtSeconds;
  const int8_t lastIndex = int8_t(count - 1);
  ToStepUnits(lastIndex, dtSeconds, bodies);
  TurnCounter month(moon, earth), year(earth, sun);
  month.Start(bodies);
  year.Start(bodies);
  for (int step = 1; step <= int(366.5 * stepsPerDay); ++step) {
    GravityStep(lastIndex, bodies);
    month.Step(bodies, step);
    year.Step(bodies, step);
  }
  // The Sun pulls the Moon's single months some hours either way; the mean
  // over the thirteen of a year is steady.
  ASSERT_EQ(month.completedAt.size(), 13u);
  const double monthDays = month.completedAt.back() / 13 / stepsPerDay;
  EXPECT_NEAR(monthDays, 27.32, 0.03);
  ASSERT_EQ(year.completedAt.size(), 1u);
  const double yearDays = year.completedAt[0] / stepsPerDay;
  EXPECT_NEAR(yearDays, 365.256, 0.02);
  RecordProperty("month_days", std::to_string(monthDays));
  RecordProperty("year_days", std::to_string(yearDays));
}

}  // namespace
