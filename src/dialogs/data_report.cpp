// The body data report: one page per body, in list order, with its absolute
// data and, for every body but the centre body, the data relative to the centre
// body and whether it is bound to it.
#include <cmath>
#include <string>

#include "catalogue/number_text.h"
#include "dialogs/body_dialogs.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "textui/screen_stack.h"

namespace {

constexpr int ReportRealWidth = 15;
// Twice the constant of gravitation in km^3 / (kg s^2): the escape velocity
// at distance d km from mass M kg is sqrt(TwiceGravityKm * M / d) km/s.
constexpr double TwiceGravityKm = 1.33452e-19;

std::string Real(double value) { return RealToText(value, ReportRealWidth); }

void WriteReal(std::string_view label, double value, std::string_view unit) {
  WriteLine(std::string(label) + Real(value) + std::string(unit));
}

// Whether the body moves faster than the escape velocity from the centre body.
// Where the formula has no value, the page says why instead: a body at the
// centre body's own position has no escape velocity to compare with, and a
// centre body of negative mass repels, so nothing can be bound to it.
std::string_view Verdict(double distanceM, double speedMPerS, double centreMassKg) {
  double distanceKm = distanceM / 1000;
  if (distanceKm == 0) return "at center position";
  if (centreMassKg < 0) return "escaped";
  double escapeKmPerS = std::sqrt(TwiceGravityKm * centreMassKg / distanceKm);
  // Exactly the escape velocity counts as bound.
  return speedMPerS / 1000 > escapeKmPerS ? "escaped" : "in orbit";
}

void WriteAbsoluteData(const Body& body, int index) {
  WriteLine("Planetary Body Data");
  WriteLine();
  WriteLine("Body Number: " + IntToText(index + 1, 0) + "    " +
            "Body Letter: " + std::string(1, char(uint8_t(65 + index))));
  WriteLine("Body Name: " + body.name);
  WriteLine("***** Absolute Data *****");
  WriteReal("Absolute X coordinate: ", body.x, " m");
  WriteReal("Absolute Y coordinate: ", body.y, " m");
  WriteReal("Absolute Z coordinate: ", body.z, " m");
  WriteReal("Absolute X velocity: ", body.vx, " m/s");
  WriteReal("Absolute Y velocity: ", body.vy, " m/s");
  WriteReal("Absolute Z velocity: ", body.vz, " m/s");
  double speed = std::sqrt(body.vx * body.vx + body.vy * body.vy + body.vz * body.vz);
  WriteReal("Absolute velocity: ", speed, " m/s");
}

void WriteRelativeData(const Body& body, const Body& centre) {
  double dx = body.x - centre.x, dy = body.y - centre.y, dz = body.z - centre.z;
  double dvx = body.vx - centre.vx, dvy = body.vy - centre.vy, dvz = body.vz - centre.vz;
  double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  double speed = std::sqrt(dvx * dvx + dvy * dvy + dvz * dvz);
  WriteReal("Relative X coordinate: ", dx, " m");
  WriteReal("Relative Y coordinate: ", dy, " m");
  WriteReal("Relative Z coordinate: ", dz, " m");
  WriteReal("Distance from center body: ", distance, " m");
  WriteReal("Relative X velocity: ", dvx, " m/s");
  WriteReal("Relative Y velocity: ", dvy, " m/s");
  WriteReal("Relative Z velocity: ", dvz, " m/s");
  WriteLine("Relative velocity: " + Real(speed) + " m/s" +
            "    Status: " + std::string(Verdict(distance, speed, centre.mass)));
}

}  // namespace

void ShowBodyData(BodyNode* centreNode, BodyList list) {
  if (list == nullptr) return;
  RewindList(list);
  // The centre node is none only for an empty list; should it be missing all
  // the same, the first body serves as the centre rather than nothing at all.
  if (centreNode == nullptr) centreNode = list;

  PushScreen();
  SetTextWindow(1, 1, ScreenColumns, ScreenRows);
  SetTextColour(LightGrey);
  SetTextBackground(Black);
  ClearWindow();

  // A copy, taken once: the report shows the catalogue as it was when it began.
  const Body centre = *centreNode->body;
  int index = 0;
  const uint8_t mouseBefore = WantMouse(MouseClicks);
  for (BodyNode* node = list; node != nullptr; node = node->next, ++index) {
    ClearWindow();
    WriteAbsoluteData(*node->body, index);
    WriteLine("***** Data Relative to Center Body *****");
    WriteLine("Center Body: " + centre.name);
    if (node != centreNode) WriteRelativeData(*node->body, centre);
    WriteLine();
    WriteText("Press any key to continue, escape quits");
    // An extended key reads as two codes and so turns two pages; a click is
    // read whole and turns one.
    const uint8_t key = ReadKey();
    if (key == 0 && MouseEventToCome()) ReadKey();
    if (key == KeyEsc) break;
  }
  WantMouse(mouseBefore);
  PopScreen();
}
