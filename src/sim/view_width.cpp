#include "sim/view_width.h"

#include <cmath>

double PowerOfEWidth(double s) { return std::exp(1.0 * std::trunc(1.0 + std::log(s) / 1.0)); }

bool UsableWidth(double s) {
  // A zero distance has no logarithm, and an infinite or NaN one no finite
  // width; either would leave the view stuck at 0 or infinity.
  return s > 0 && std::isfinite(PowerOfEWidth(s));
}

void ResetView(BodyList list, BodyNode*& centreNode, double& viewHalfWidthX, double& viewHalfWidthY) {
  RewindList(list);
  centreNode = list;
  if (list == nullptr || list->next == nullptr) {
    viewHalfWidthX = DefaultHalfWidthKm;
    viewHalfWidthY = DefaultHalfWidthKm;
    return;
  }
  // The last enabled body after the first decides, not the farthest one; the
  // first body is the reference even when it is disabled.
  const Body& first = *list->body;
  for (const BodyNode* node = list->next; node != nullptr; node = node->next) {
    if (node->body == nullptr || !node->body->enabled) continue;
    const double hx = std::fabs(first.x - node->body->x);
    const double hy = std::fabs(first.y - node->body->y);
    const double h = hx < hy ? hy : hx;
    const double hKm = h / 1000;
    viewHalfWidthX = UsableWidth(hKm) ? PowerOfEWidth(hKm) : DefaultHalfWidthKm;
    viewHalfWidthY = viewHalfWidthX;
  }
}
