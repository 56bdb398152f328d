// The shelf of example catalogues, each run with the program's own step at
// the time step its index lists: every system does what it is said to do,
// and its first view holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue/body_list.h"
#include "sim/gravity.h"
#include "sim/simulation.h"
#include "sim/view_width.h"
#include "support/source_tree.h"
#include "turn_counter.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DaySeconds = 86400;
constexpr double AuKm = 149597870.7;

struct IndexEntry {
  std::string file;
  double dtSeconds = 0;
  std::string what;
};

// examples/INDEX: a heading, then "FILE  DT  what it holds", a line each.
std::vector<IndexEntry> ReadIndex() {
  std::ifstream in(SourcePath("examples/INDEX"));
  std::vector<IndexEntry> entries;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    IndexEntry entry;
    words >> entry.file >> entry.dtSeconds >> std::ws;
    std::getline(words, entry.what);
    entries.push_back(entry);
  }
  return entries;
}

// One catalogue's enabled bodies in a run's array, in list order (slot 0 is
// the centre of the view), at the dt of the index, in step units once
// started: km, km per step, G m dt^2.
struct System {
  std::string file;
  double dtSeconds = 0;
  Body bodies[MaxSimBodies];
  int count = 0;
  double viewHalfWidthKm = 0;  // as the program starts the view

  int8_t LastIndex() const { return int8_t(count - 1); }
  int Index(const std::string& name) const {
    for (int i = 0; i < count; ++i)
      if (bodies[i].name == name) return i;
    ADD_FAILURE() << file << " has no body " << name;
    return 0;
  }
  void Start() { ToStepUnits(LastIndex(), dtSeconds, bodies); }
  long StepsFor(double seconds) const { return std::lround(seconds / dtSeconds); }
  double KmPerSecond(double kmPerStep) const { return kmPerStep / dtSeconds; }
  double Gm(int i) const { return bodies[i].mass / (dtSeconds * dtSeconds); }  // km^3 s^-2
};

System LoadSystem(const std::string& file) {
  System s;
  s.file = file;
  for (const IndexEntry& entry : ReadIndex())
    if (entry.file == file) s.dtSeconds = entry.dtSeconds;
  EXPECT_GT(s.dtSeconds, 0) << file << " is not in the index";
  BodyList list = nullptr;
  EXPECT_EQ(LoadBodies(SourcePath("examples/" + file), list).status, LoadStatus::Loaded) << file;
  BodyNode* centre = nullptr;
  double halfWidthY = 0;
  s.viewHalfWidthKm = DefaultHalfWidthKm;
  ResetView(list, centre, s.viewHalfWidthKm, halfWidthY);
  RewindList(list);
  for (BodyNode* node = list; node != nullptr; node = node->next)
    if (node->body->enabled && s.count < MaxSimBodies) s.bodies[s.count++] = *node->body;
  ReleaseList(list);
  return s;
}

// How far each body gets from the centre of the view on either axis, the
// measure the view's half-width is held to.
struct Reach {
  double km[MaxSimBodies] = {};
  void Step(const System& s) {
    for (int i = 1; i < s.count; ++i) {
      const double dx = std::fabs(s.bodies[i].x - s.bodies[0].x),
                   dy = std::fabs(s.bodies[i].y - s.bodies[0].y);
      km[i] = std::max(km[i], std::max(dx, dy));
    }
  }
  // Every body but those named stayed inside the first view.
  void ExpectInView(const System& s, const std::vector<std::string>& unframed = {}) const {
    for (int i = 1; i < s.count; ++i) {
      if (std::find(unframed.begin(), unframed.end(), s.bodies[i].name) != unframed.end()) continue;
      EXPECT_LE(km[i], s.viewHalfWidthKm) << s.bodies[i].name << " leaves the first view";
    }
  }
};

TEST(ExampleShelfTest, TheIndexListsEveryCatalogueAndEachTellsItsBodiesApart) {
  // Where the real names leave no choice, two bodies share an initial.
  const std::map<std::string, std::string> sharedInitials = {{"INNER.CVN", "M"}, {"SATURN.CVN", "T"}};
  std::ifstream readmeFile(SourcePath("README.md"));
  const std::string readme(std::istreambuf_iterator<char>(readmeFile), {});
  std::set<std::string> listed;
  for (const IndexEntry& entry : ReadIndex()) {
    SCOPED_TRACE(entry.file);
    listed.insert(entry.file);
    EXPECT_FALSE(entry.what.empty());
    const std::string row =
        "| " + entry.file + " | " + std::to_string(std::lround(entry.dtSeconds)) + " | " + entry.what + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << "README.md lists no row " << row;
    BodyList list = nullptr;
    ASSERT_EQ(LoadBodies(SourcePath("examples/" + entry.file), list).status, LoadStatus::Loaded);
    std::set<int> colours;
    std::string initials, shared;
    int enabled = 0;
    RewindList(list);
    for (BodyNode* node = list; node != nullptr; node = node->next) {
      const Body& b = *node->body;
      enabled += b.enabled;
      // Colour 0 is the plot's background: such a body would not be seen.
      EXPECT_TRUE(b.colour >= 1 && b.colour <= 15) << b.name;
      EXPECT_TRUE(colours.insert(b.colour).second) << b.name << " has another body's colour";
      ASSERT_FALSE(b.name.empty());
      if (initials.find(b.name[0]) != std::string::npos) shared += b.name[0];
      initials += b.name[0];
    }
    ReleaseList(list);
    EXPECT_LE(enabled, MaxSimBodies);
    const auto known = sharedInitials.find(entry.file);
    EXPECT_EQ(shared, known == sharedInitials.end() ? "" : known->second);
  }
  std::set<std::string> shipped;
  for (const auto& file : std::filesystem::directory_iterator(SourcePath("examples")))
    if (file.path().extension() == ".CVN") shipped.insert(file.path().filename().string());
  EXPECT_EQ(listed, shipped);
}

struct PeriodCase {
  const char* body;
  const char* around;
  double realDays;
  double tolerancePercent;
};

struct OrbitsCase {
  const char* file;
  double runDays;
  std::vector<PeriodCase> periods;
  std::vector<std::string> unframed;  // bodies the first view need not hold
};

TEST(ExampleShelfTest, OrbitsHaveTheirRealPeriodsAndStayInTheFirstView) {
  // Sidereal periods: the planets' and the Moon's (JPL), the moons' of Jupiter
  // and Saturn (JPL's mean elements), Charon's (Buie et al. 2006), Kepler-16's
  // binary (Doyle et al. 2011) and TRAPPIST-1's planets (Agol et al. 2021).
  const OrbitsCase cases[] = {
      {"MOON.CVN", 366, {{"Moon", "Earth", 27.3217, 0.5}, {"Sun", "Earth", 365.256, 0.5}}, {"Sun"}},
      {"INNER.CVN",
       1400,
       {{"Mercury", "Sun", 87.969, 0.5},
        {"Venus", "Sun", 224.701, 0.5},
        {"Earth", "Sun", 365.256, 0.5},
        {"Mars", "Sun", 686.980, 0.5}},
       {}},
      {"JUPITER.CVN",
       34,
       {{"Io", "Jupiter", 1.769, 0.5},
        {"Europa", "Jupiter", 3.551, 0.5},
        {"Ganymede", "Jupiter", 7.155, 0.5},
        {"Callisto", "Jupiter", 16.690, 0.5}},
       {}},
      {"SATURN.CVN",
       80,
       {{"Mimas", "Saturn", 0.942, 0.5},
        {"Enceladus", "Saturn", 1.370, 0.5},
        {"Tethys", "Saturn", 1.888, 0.5},
        {"Dione", "Saturn", 2.737, 0.5},
        {"Rhea", "Saturn", 4.518, 0.5},
        {"Titan", "Saturn", 15.945, 0.5},
        {"Iapetus", "Saturn", 79.331, 0.5}},
       {}},
      {"PLUTO.CVN", 20, {{"Charon", "Pluto", 6.3872304, 0.5}}, {}},
      {"KEPLER16.CVN", 460, {{"B (Kepler-16)", "A (Kepler-16)", 41.079220, 0.5}}, {}},
      {"TRAPPIST.CVN",
       40,
       {{"b (TRAPPIST-1)", "TRAPPIST-1", 1.510826, 1},
        {"c (TRAPPIST-1)", "TRAPPIST-1", 2.421937, 1},
        {"d (TRAPPIST-1)", "TRAPPIST-1", 4.049219, 1},
        {"e (TRAPPIST-1)", "TRAPPIST-1", 6.101013, 1},
        {"f (TRAPPIST-1)", "TRAPPIST-1", 9.207540, 1},
        {"g (TRAPPIST-1)", "TRAPPIST-1", 12.352446, 1},
        {"h (TRAPPIST-1)", "TRAPPIST-1", 18.772866, 1}},
       {}},
  };
  for (const OrbitsCase& c : cases) {
    SCOPED_TRACE(c.file);
    System s = LoadSystem(c.file);
    std::vector<TurnCounter> turns;
    for (const PeriodCase& p : c.periods) turns.emplace_back(s.Index(p.body), s.Index(p.around));
    s.Start();
    for (TurnCounter& t : turns) t.Start(s.bodies);
    Reach reach;
    reach.Step(s);
    const long steps = s.StepsFor(c.runDays * DaySeconds);
    for (long step = 1; step <= steps; ++step) {
      GravityStep(s.LastIndex(), s.bodies);
      for (TurnCounter& t : turns) t.Step(s.bodies, int(step));
      reach.Step(s);
    }
    for (size_t k = 0; k < turns.size(); ++k) {
      const PeriodCase& p = c.periods[k];
      ASSERT_FALSE(turns[k].completedAt.empty()) << p.body << " made no whole turn";
      const double days = turns[k].MeanPeriodSteps() * s.dtSeconds / DaySeconds;
      EXPECT_NEAR(days, p.realDays, p.realDays * p.tolerancePercent / 100) << p.body;
      ::testing::Test::RecordProperty(std::string(c.file) + " " + p.body + " days", std::to_string(days));
    }
    reach.ExpectInView(s, c.unframed);
  }
}

double Distance(const Body& a, const Body& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST(ExampleShelfTest, FigureEightIsBackAtItsStartAfterOnePeriod) {
  System s = LoadSystem("FIGURE8.CVN");
  const int stars[] = {s.Index("Alpha"), s.Index("Beta"), s.Index("Gamma")};
  // Chenciner and Montgomery's period: 6.32591398 in units of G = m = 1,
  // here with the masses of the file and lengths in astronomical units.
  const double unitSeconds =
      std::sqrt(std::pow(AuKm * 1000, 3) / (GravityConstantKm * 1e9 * s.bodies[stars[0]].mass));
  const long steps = s.StepsFor(6.32591398 * unitSeconds);
  s.Start();
  Body start[MaxSimBodies];
  std::copy(s.bodies, s.bodies + s.count, start);
  double size = 0;
  for (int a : stars)
    for (int b : stars) size = std::max(size, Distance(start[a], start[b]));
  Reach reach;
  for (long step = 1; step <= steps; ++step) {
    GravityStep(s.LastIndex(), s.bodies);
    reach.Step(s);
  }
  double off = 0;
  for (int i : stars) off = std::max(off, Distance(s.bodies[i], start[i]) / size);
  EXPECT_LT(off, 1e-3);
  ::testing::Test::RecordProperty("figure-eight return relative to its size", std::to_string(off));
  // The massless first body stays over the stars' centre of mass.
  EXPECT_LT(std::hypot(s.bodies[0].x, s.bodies[0].y), 1e-9 * size);
  reach.ExpectInView(s);
}

TEST(ExampleShelfTest, LagrangeTriangleStaysEquilateralForOneTurn) {
  System s = LoadSystem("LAGRANGE.CVN");
  const int stars[] = {s.Index("Alpha"), s.Index("Beta"), s.Index("Gamma")};
  s.Start();
  Body start[MaxSimBodies];
  std::copy(s.bodies, s.bodies + s.count, start);
  const double sideKm = Distance(start[stars[0]], start[stars[1]]);
  double gm = 0;
  for (int i : stars) gm += s.Gm(i);
  // Lagrange's solution turns as a rigid figure at sqrt(G M / side^3).
  const long steps = s.StepsFor(2 * Pi * std::sqrt(sideKm * sideKm * sideKm / gm));
  Reach reach;
  for (long step = 1; step <= steps; ++step) {
    GravityStep(s.LastIndex(), s.bodies);
    reach.Step(s);
  }
  double shortest = INFINITY, longest = 0, off = 0;
  for (int k = 0; k < 3; ++k) {
    const double side = Distance(s.bodies[stars[k]], s.bodies[stars[(k + 1) % 3]]);
    shortest = std::min(shortest, side);
    longest = std::max(longest, side);
    off = std::max(off, Distance(s.bodies[stars[k]], start[stars[k]]) / sideKm);
  }
  EXPECT_LT(longest / shortest - 1, 0.01);
  EXPECT_LT(off, 0.01) << "not back at the start after one turn";
  ::testing::Test::RecordProperty("triangle sides after one turn, longest / shortest - 1",
                                  std::to_string(longest / shortest - 1));
  reach.ExpectInView(s);
}

double SignedAngle(double ax, double ay, double bx, double by) {
  return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

TEST(ExampleShelfTest, TrojansStayNearL4AndL5ForAHundredJupiterOrbits) {
  System s = LoadSystem("TROJANS.CVN");
  const int sun = s.Index("Sun"), jupiter = s.Index("Jupiter");
  struct Camp {
    int body;
    double aheadDegrees;  // of Jupiter, seen from the Sun
    double worstDegrees = 0;
  } camps[] = {{s.Index("Greek camp at L4"), 60}, {s.Index("Trojan camp at L5"), -60}};
  s.Start();
  Reach reach;
  const long steps = s.StepsFor(100 * 4332.59 * DaySeconds);  // Jupiter's sidereal period (JPL)
  for (long step = 1; step <= steps; ++step) {
    GravityStep(s.LastIndex(), s.bodies);
    const Body &centre = s.bodies[sun], &planet = s.bodies[jupiter];
    for (Camp& camp : camps) {
      const Body& trojan = s.bodies[camp.body];
      const double ahead =
          SignedAngle(planet.x - centre.x, planet.y - centre.y, trojan.x - centre.x, trojan.y - centre.y) *
          180 / Pi;
      camp.worstDegrees = std::max(camp.worstDegrees, std::fabs(ahead - camp.aheadDegrees));
    }
    reach.Step(s);
  }
  for (const Camp& camp : camps) {
    EXPECT_LT(camp.worstDegrees, 10) << s.bodies[camp.body].name;
    ::testing::Test::RecordProperty(s.bodies[camp.body].name + " farthest degrees from its point",
                                    std::to_string(camp.worstDegrees));
  }
  reach.ExpectInView(s);
}

struct Vector {
  double x, y, z;
};
Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector operator*(double s, Vector a) { return {s * a.x, s * a.y, s * a.z}; }
Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double Dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vector a) { return std::sqrt(Dot(a, a)); }

// A body's path about the Sun as a two-body orbit: place (km), velocity
// (km/s) and GM (km^3 s^-2) of the pair.
struct Flight {
  Vector r, v;
  double gm;
  double Energy() const { return Dot(v, v) / 2 - gm / Length(r); }
  // The directions of motion far away on the hyperbola, before and after.
  void Asymptotes(Vector& incoming, Vector& outgoing) const {
    const Vector e = (1 / gm) * ((Dot(v, v) - gm / Length(r)) * r - Dot(r, v) * v);
    const Vector p = (1 / Length(e)) * e, q = Cross((1 / Length(Cross(r, v))) * Cross(r, v), p);
    const double far = std::acos(-1 / Length(e));
    outgoing = std::cos(far) * p + std::sin(far) * q;
    incoming = (-std::cos(far)) * p + std::sin(far) * q;
  }
};

Flight FlightOf(const System& s, int body, int sun) {
  const Body &b = s.bodies[body], &c = s.bodies[sun];
  return {{b.x - c.x, b.y - c.y, b.z - c.z},
          {s.KmPerSecond(b.vx - c.vx), s.KmPerSecond(b.vy - c.vy), s.KmPerSecond(b.vz - c.vz)},
          s.Gm(body) + s.Gm(sun)};
}

TEST(ExampleShelfTest, FlybyIsUnboundAndTurnedByTheAngleOfItsElements) {
  System s = LoadSystem("FLYBY.CVN");
  const int sun = s.Index("Sun"), comet = s.Index("2I/Borisov");
  s.Start();
  const Flight before = FlightOf(s, comet, sun);
  Reach reach;
  // A year in and a year out.
  for (long step = 1; step <= s.StepsFor(730 * DaySeconds); ++step) {
    GravityStep(s.LastIndex(), s.bodies);
    reach.Step(s);
  }
  const Flight after = FlightOf(s, comet, sun);
  EXPECT_GT(before.Energy(), 0);
  EXPECT_GT(after.Energy(), 0);
  Vector incoming{}, outgoing{}, unused{};
  before.Asymptotes(incoming, unused);
  after.Asymptotes(unused, outgoing);
  const double turnDegrees = std::acos(Dot(incoming, outgoing)) * 180 / Pi;
  // JPL's eccentricity, 3.3565: a hyperbola turns its path by 2 arcsin(1/e).
  EXPECT_NEAR(turnDegrees, 2 * std::asin(1 / 3.3565) * 180 / Pi, 1);
  ::testing::Test::RecordProperty("flyby turn degrees", std::to_string(turnDegrees));
  reach.ExpectInView(s, {"2I/Borisov"});
}

}  // namespace
