// The default catalogue shipped at the repository root, as tools/make_solar.py
// writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "catalogue/body_file.h"
#include "catalogue_fixtures.h"
#include "support/source_tree.h"

namespace {

std::string SolarPath() { return SourcePath("SOLAR.CVN"); }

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
  const std::vector<std::string> enabled = {"Sun",     "Mercury", "Venus",  "Earth",   "Moon", "Mars",
                                            "Jupiter", "Saturn",  "Uranus", "Neptune", "Pluto"};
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

// Where the bodies truly stood at 2000 January 1, 12:00 TDB: JPL Horizons'
// geometric heliocentric states (planet and Pluto centres; the Moon's from the
// Earth's centre), their ICRF axes turned to the ecliptic of J2000 (obliquity
// 84381.448"), as longitude, latitude (degrees) and distance (km).
struct Place {
  const char* name;
  double longitudeDeg, latitudeDeg, distanceKm;
};
const Place HeliocentricPlaces[] = {
    {"Mercury", 253.782928, -3.022764, 69783139.3},  {"Venus", 182.602897, 3.264606, 107742319.9},
    {"Earth", 100.377823, -0.000238, 147103727.0},   {"Mars", 359.447281, -1.419668, 208121705.7},
    {"Jupiter", 36.294594, -1.174588, 742810428.9},  {"Saturn", 45.722221, -2.303195, 1373884072.0},
    {"Uranus", 316.418639, -0.684841, 2980591826.3}, {"Neptune", 303.928861, 0.242005, 4505974632.0},
    {"Pluto", 250.546225, 11.161475, 4521332012.5},
};
const Place MoonFromEarth = {"Moon", 223.318924, 5.170872, 402448.6};

constexpr double DegreesPerRadian = 180 / 3.14159265358979323846;

struct Offset {
  double x, y, z;  // km
};

Offset Between(const Body& from, const Body& to) {
  return {(to.x - from.x) / 1000, (to.y - from.y) / 1000, (to.z - from.z) / 1000};
}

Offset FromPlace(const Place& place) {
  const double lon = place.longitudeDeg / DegreesPerRadian, lat = place.latitudeDeg / DegreesPerRadian;
  return {place.distanceKm * std::cos(lat) * std::cos(lon), place.distanceKm * std::cos(lat) * std::sin(lon),
          place.distanceKm * std::sin(lat)};
}

double Length(const Offset& o) { return std::hypot(o.x, o.y, o.z); }

// The angle between two directions, in degrees.
double Separation(const Offset& a, const Offset& b) {
  const double cross = std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  return std::atan2(cross, a.x * b.x + a.y * b.y + a.z * b.z) * DegreesPerRadian;
}

const Body& Named(const std::vector<Body>& bodies, const std::string& name) {
  for (const Body& body : bodies) {
    if (body.name == name) return body;
  }
  ADD_FAILURE() << "no body named " << name;
  // A body at the origin, so that a catalogue without it fails instead of crashing.
  static const Body none;
  return none;
}

TEST_F(SolarFileTest, PutsEachPlanetAndPlutoAtItsPlaceOfJ2000) {
  const Body& sun = Named(bodies, "Sun");
  for (const Place& place : HeliocentricPlaces) {
    SCOPED_TRACE(place.name);
    const Offset offset = Between(sun, Named(bodies, place.name));
    const double longitude = std::atan2(offset.y, offset.x) * DegreesPerRadian;
    const double latitude = std::atan2(offset.z, std::hypot(offset.x, offset.y)) * DegreesPerRadian;
    EXPECT_LT(std::fabs(std::remainder(longitude - place.longitudeDeg, 360.0)) * 3600, 30)
        << "arcseconds off";
    EXPECT_LT(std::fabs(latitude - place.latitudeDeg) * 3600, 30) << "arcseconds off";
    EXPECT_NEAR(Length(offset) / place.distanceKm, 1, 1e-4);
  }
}

TEST_F(SolarFileTest, PutsTheMoonAtItsPlaceFromTheEarth) {
  const Offset offset = Between(Named(bodies, "Earth"), Named(bodies, "Moon"));
  EXPECT_LT(Separation(offset, FromPlace(MoonFromEarth)), 0.02);
  EXPECT_NEAR(Length(offset) / MoonFromEarth.distanceKm, 1, 1e-3);
}

}  // namespace
