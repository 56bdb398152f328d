#include <cmath>

#include "platform/graphics.h"
#include "sim/simulation.h"

Body SimBodies[MaxSimBodies];

const uint8_t CgaColourMap[16] = {0, 1, 1, 1, 2, 2, 3, 3, 2, 1, 1, 1, 2, 2, 3, 3};

namespace {

// A body whose state left the double range during the run (or that a zero
// time step turned into 0 / 0 on the way out) keeps the state it had before
// the run: nothing that is not a number enters the catalogue.
bool FiniteState(const Body& b) {
  for (double v : {b.x, b.y, b.z, b.vx, b.vy, b.vz}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

void RunSimulation(uint16_t width, uint16_t height, uint16_t centreColumn, uint16_t centreRow,
                   double& viewHalfWidthX, double& viewHalfWidthY, uint8_t trailColour,
                   uint8_t panelTextColour, uint8_t panelBackColour, int16_t graphMode, int16_t graphDriver,
                   double dt, BodyList& list, BodyNode*& centreNode) {
  BodyNode* slotNodes[MaxSimBodies];
  RewindList(list);
  int count = 0;
  int8_t centreIndex = 0;
  for (BodyNode* node = list; node != nullptr; node = node->next) {
    if (node->body == nullptr || !node->body->enabled) continue;
    // The first twelve enabled bodies in list order take part; the rest wait.
    if (count == MaxSimBodies) break;
    Body& slot = SimBodies[count];
    slot = *node->body;
    if (node == centreNode) centreIndex = int8_t(count);
    // Colours above 15 are taken by their low four bits, as a 16-colour
    // adapter shows them.
    if (graphDriver == CgaDriver) slot.colour = CgaColourMap[slot.colour & 15];
    slotNodes[count] = node;
    ++count;
  }
  if (count == 0) return;

  const int8_t lastIndex = int8_t(count - 1);
  SimulationScreen(width, height, centreColumn, centreRow, viewHalfWidthX, viewHalfWidthY, trailColour,
                   panelTextColour, panelBackColour, graphMode, graphDriver, lastIndex, centreIndex, dt,
                   SimBodies);

  for (int i = 0; i <= lastIndex; ++i) {
    BodyNode* node = slotNodes[i];
    if (i == centreIndex) centreNode = node;
    const Body& slot = SimBodies[i];
    if (!FiniteState(slot)) continue;
    Body& body = *node->body;
    body.x = slot.x;
    body.y = slot.y;
    body.z = slot.z;
    body.vx = slot.vx;
    body.vy = slot.vy;
    body.vz = slot.vz;
  }
}
