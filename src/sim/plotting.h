// The four display modes: project, wipe the previous mark, draw the new one.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

// What the plotting procedures read from the simulation screen that calls them.
struct PlotGeometry {
  uint16_t width = 0;  // plot width in pixels
  uint16_t centreColumn = 0;
  uint16_t centreRow = 0;
  int16_t graphDriver = 0;
};
extern PlotGeometry CurrentPlot;

// Marks the body as not drawn, so that the next plot wipes nothing for it.
// Here in full, so that the step units can use it without the drawing.
inline void ForgetMark(Body& b) {
  b.screenX = -1;
  b.screenY = -1;
  b.screenRadius = 0;
}

void PlotDot(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
             double viewHalfWidthX, double viewHalfWidthY);
void PlotTrail(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
               double viewHalfWidthX, double viewHalfWidthY, uint8_t trailColour);
void PlotCircle(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
                double viewHalfWidthX, double viewHalfWidthY);
void PlotName(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
              double viewHalfWidthX, double viewHalfWidthY);
