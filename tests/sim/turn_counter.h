// Counting the turns of one simulated body about another, for the tests that
// hold a catalogue's orbits to their real periods.
#pragma once
#include <cmath>
#include <vector>

#include "catalogue/body_list.h"

// Counts whole turns of one body's longitude around another (in the x-y
// plane, the plane of the view), step by step, and the moment (in steps,
// between two steps by straight interpolation) each turn was completed.
struct TurnCounter {
  TurnCounter(int body, int around) : body(body), around(around) {}
  int body, around;
  double last = 0, turned = 0;
  std::vector<double> completedAt;

  static double Longitude(const Body* bodies, int body, int around) {
    return std::atan2(bodies[body].y - bodies[around].y, bodies[body].x - bodies[around].x);
  }
  void Start(const Body* bodies) { last = Longitude(bodies, body, around); }
  void Step(const Body* bodies, int step) {
    constexpr double Turn = 2 * 3.14159265358979323846;
    const double now = Longitude(bodies, body, around);
    const double advance = std::remainder(now - last, Turn);
    const double goal = Turn * double(completedAt.size() + 1);
    if (advance > 0 && turned + advance >= goal) completedAt.push_back(step - 1 + (goal - turned) / advance);
    turned += advance;
    last = now;
  }
  // The mean period of the completed turns, in steps; 0 before the first.
  double MeanPeriodSteps() const {
    return completedAt.empty() ? 0 : completedAt.back() / double(completedAt.size());
  }
};
