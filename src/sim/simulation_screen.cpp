#include "sim/simulation_screen.h"

#include <cmath>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "sim/gravity.h"
#include "sim/plotting.h"
#include "sim/view_width.h"
#include "textui/screen_stack.h"

namespace {

// The slot the arrow keys nudge: the fifth body of the run.
constexpr int NudgedSlot = 4;

DisplayMode NextMode(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::Dot: return DisplayMode::Trail;
    case DisplayMode::Trail: return DisplayMode::Circle;
    case DisplayMode::Circle: return DisplayMode::Name;
    case DisplayMode::Name: return DisplayMode::Dot;
  }
  return DisplayMode::Dot;
}

void ScaleFromHalfWidths(SimulationView& view) {
  view.kmPerPixelX = 2 * view.viewHalfWidthX / view.width;
  view.kmPerPixelY = 2 * view.viewHalfWidthY / view.height;
}

// The view that just fits the target body around the centre body. A target on
// the centre's own x and y (no logarithm) or at a distance without a finite
// width keeps the view as it is.
void RescaleToTarget(SimulationView& view) {
  const Body& centre = view.bodies[view.centreIndex];
  const Body& target = view.bodies[view.rescaleTarget];
  double h = std::fabs(centre.x - target.x);
  const double hy = std::fabs(centre.y - target.y);
  if (h < hy) h = hy;
  if (!UsableWidth(h)) return;
  view.viewHalfWidthX = PowerOfEWidth(h);
  view.viewHalfWidthY = view.viewHalfWidthX;
  ScaleFromHalfWidths(view);
}

// The zoom factor of an extended key's scan code, or 1 for none; the arrow
// keys nudge the fifth body's velocity (in km per step) instead.
double ActOnScanCode(SimulationView& view, uint8_t scanCode) {
  const double nudge = view.kmPerPixelX * view.dt / 400000;
  // A run of fewer than five bodies has no fifth body to nudge.
  Body* nudged = view.lastIndex >= NudgedSlot ? &view.bodies[NudgedSlot] : nullptr;
  switch (scanCode) {
    case ScanHome: return 1 / 1.2;
    case ScanPgUp: return 0.5;
    case ScanEnd: return 1.2;
    case ScanPgDn: return 2.0;
    case ScanUp:
      if (nudged) nudged->vy += nudge;
      break;
    case ScanDown:
      if (nudged) nudged->vy -= nudge;
      break;
    case ScanRight:
      if (nudged) nudged->vx += nudge;
      break;
    case ScanLeft:
      if (nudged) nudged->vx -= nudge;
      break;
    default: break;
  }
  return 1.0;
}

// A zoom that would take the view to zero or beyond the double range could
// never be undone by the other zoom keys; it is not made.
bool ZoomKeepsTheViewFinite(const SimulationView& view, double factor) {
  for (double v : {view.kmPerPixelX, view.kmPerPixelY, view.viewHalfWidthX, view.viewHalfWidthY}) {
    const double scaled = v * factor;
    if (!(std::isfinite(scaled) && scaled > 0)) return false;
  }
  return true;
}

void ResetMarks(SimulationView& view) {
  for (int i = 0; i <= view.lastIndex; ++i) ForgetMark(view.bodies[i]);
}

int LetterIndex(uint8_t key, char first) { return key - uint8_t(first); }

// How far from a mark's edge a click still hits it: a dot is one pixel, and
// the bodies move.
constexpr int MarkReach = 3;

// The body whose mark is nearest the pointer and within reach of it, or -1.
// A pointer that covers more than a pixel (a terminal's cell) reaches as far.
int BodyUnderPointer(const SimulationView& view, const MouseEvent& pointer) {
  int found = -1;
  long nearest = 0;
  for (int i = 0; i <= view.lastIndex; ++i) {
    const Body& b = view.bodies[i];
    if (b.screenX == -1 && b.screenY == -1) continue;
    const long dx = pointer.x - b.screenX, dy = pointer.y - b.screenY;
    const long reach = b.screenRadius + MarkReach;
    if (std::labs(dx) > reach + pointer.spanX || std::labs(dy) > reach + pointer.spanY) continue;
    const long distance = dx * dx + dy * dy;
    if (found < 0 || distance < nearest) {
      found = i;
      nearest = distance;
    }
  }
  return found;
}

// The key a mouse event stands for: the wheel zooms as PgUp and PgDn, a click
// on a body's mark centres on it as its capital letter, a right click rescales
// to it as its small letter. Anything else stands for no key (0, then scan 0).
void KeyOfMouse(const SimulationView& view, const MouseEvent& event, uint8_t& key, uint8_t& scan) {
  key = 0;
  scan = 0;
  if (event.action == MouseAction::WheelUp) scan = ScanPgUp;
  if (event.action == MouseAction::WheelDown) scan = ScanPgDn;
  if (event.action != MouseAction::Press || event.x < 0) return;
  const int body = BodyUnderPointer(view, event);
  if (body < 0) return;
  if (event.button == MouseButton::Left) key = uint8_t('A' + body);
  if (event.button == MouseButton::Right) key = uint8_t('a' + body);
}

}  // namespace

void PlotBodies(const SimulationView& view) {
  const int8_t last = view.lastIndex, centre = view.centreIndex;
  Body* bodies = view.bodies;
  const double kx = view.kmPerPixelX, ky = view.kmPerPixelY;
  const double hx = view.viewHalfWidthX, hy = view.viewHalfWidthY;
  switch (view.mode) {
    case DisplayMode::Dot: PlotDot(last, bodies, centre, kx, ky, hx, hy); break;
    case DisplayMode::Trail: PlotTrail(last, bodies, centre, kx, ky, hx, hy, view.trailColour); break;
    case DisplayMode::Circle: PlotCircle(last, bodies, centre, kx, ky, hx, hy); break;
    case DisplayMode::Name: PlotName(last, bodies, centre, kx, ky, hx, hy); break;
  }
}

void HandleSimulationKey(SimulationView& view) {
  uint8_t key = ReadKey();
  bool rescale = false, redraw = false;
  // A mouse event is handled as the key it stands for, from here on.
  bool fromMouse = false;
  uint8_t mouseScan = 0;
  if (key == 0 && MouseEventToCome()) {
    ReadKey();
    KeyOfMouse(view, TakeMouseEvent(), key, mouseScan);
    fromMouse = true;
  }

  if (key == KeyEsc) view.quit = true;
  if (key == ' ') {
    view.paused = !view.paused;
    SetRunPaused(view.paused);
  }
  if (key == KeyEnter) {
    redraw = true;
    ClearViewPort();
    view.mode = NextMode(view.mode);
  }
  // The marks stay: the next plot wipes where it is already clear.
  if (key == '-') ClearViewPort();
  if (key >= 'a' && key <= 'z' && LetterIndex(key, 'a') <= view.lastIndex) {
    view.rescaleTarget = int8_t(LetterIndex(key, 'a'));
    rescale = true;
  }
  if (key >= 'A' && key <= 'Z' && LetterIndex(key, 'A') <= view.lastIndex) {
    view.centreIndex = int8_t(LetterIndex(key, 'A'));
    rescale = true;
    redraw = true;
  }
  if (rescale && view.centreIndex != view.rescaleTarget) RescaleToTarget(view);

  double factor = 1.0;
  if (key == 0) {
    key = fromMouse ? mouseScan : ReadKey();
    factor = ActOnScanCode(view, key);
  }
  if (factor != 1.0 && ZoomKeepsTheViewFinite(view, factor)) {
    view.kmPerPixelX *= factor;
    view.kmPerPixelY *= factor;
    view.viewHalfWidthX *= factor;
    view.viewHalfWidthY *= factor;
    rescale = true;
  }
  if (rescale) {
    ClearViewPort();
    // A new scale or centre: no old mark is wiped at a place it no longer has.
    ResetMarks(view);
    redraw = true;
  }
  if (key == '*') {
    ShowHelpScreen(view.graphMode);
    redraw = true;
  }
  if (redraw) DrawStatusPanel(view);
  view.replot = true;

  // One key per iteration: what was typed while this one was handled is
  // dropped. Dropping it must not wait out the iteration's time as a poll
  // would: a key typed in that time belongs to the next iteration, and Esc
  // must end the run at once at one step a second too.
  DropTypedKeys();
}

void StartSimulationScreen(SimulationView& view) {
  PushScreen();
  view.quit = false;
  ToStepUnits(view.lastIndex, view.dt, view.bodies);

  SetGraphMode(view.graphMode);
  ClearDevice();
  SetViewPort(0, 0, view.width, view.height, true);
  SetLineStyle(SolidLn, 0, NormWidth);
  view.mode = DisplayMode::Dot;
  view.paused = false;
  view.replot = false;
  SetRunPaused(false);
  view.rescaleTarget = view.lastIndex;
  view.mouseBefore = WantMouse(MouseClicks | MouseWheel);
  ScaleFromHalfWidths(view);
  CurrentPlot = {view.width, view.centreColumn, view.centreRow, view.graphDriver};
  DrawStatusPanel(view);
}

void RunSimulationIteration(SimulationView& view) {
  // A key came before the step's slot: its effect is plotted at once, and the
  // step waits for its slot, so that typing never speeds the animation up.
  const bool step = !view.paused && IterationDue();
  if (step) GravityStep(view.lastIndex, view.bodies);
  if (step || view.replot) PlotBodies(view);
  view.replot = false;
  // No timer and no delay: the platform paces the loop where it polls the keys.
  if (KeyPressed()) HandleSimulationKey(view);
}

void EndSimulationScreen(SimulationView& view) {
  FromStepUnits(view.lastIndex, view.dt, view.bodies);
  SetRunPaused(false);
  WantMouse(view.mouseBefore);
  RestoreCrtMode();
  PopScreen();
}

void SimulationScreen(uint16_t width, uint16_t height, uint16_t centreColumn, uint16_t centreRow,
                      double& viewHalfWidthX, double& viewHalfWidthY, uint8_t trailColour,
                      uint8_t panelTextColour, uint8_t panelBackColour, int16_t graphMode,
                      int16_t graphDriver, int8_t lastIndex, int8_t& centreIndex, double dt, Body* bodies) {
  SimulationView view;
  view.width = width, view.height = height;
  view.centreColumn = centreColumn, view.centreRow = centreRow;
  view.viewHalfWidthX = viewHalfWidthX, view.viewHalfWidthY = viewHalfWidthY;
  view.trailColour = trailColour, view.panelTextColour = panelTextColour,
  view.panelBackColour = panelBackColour;
  view.graphMode = graphMode, view.graphDriver = graphDriver;
  view.lastIndex = lastIndex, view.centreIndex = centreIndex;
  view.dt = dt;
  view.bodies = bodies;

  StartSimulationScreen(view);
  while (!view.quit) RunSimulationIteration(view);
  EndSimulationScreen(view);

  // The view and the centre stay as the user left them, for the next run.
  viewHalfWidthX = view.viewHalfWidthX;
  viewHalfWidthY = view.viewHalfWidthY;
  centreIndex = view.centreIndex;
}
