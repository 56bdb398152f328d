#include "sim/plotting.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

PlotGeometry CurrentPlot;

namespace {

// The scale and the centre of one plotting call.
struct View {
  double cx0, cy0;  // the centre body's x and y, read once per call
  double kmPerPixelX, kmPerPixelY;
  double viewHalfWidthX, viewHalfWidthY;
};

View ViewOf(const Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
            double viewHalfWidthX, double viewHalfWidthY) {
  return {bodies[centreIndex].x, bodies[centreIndex].y, kmPerPixelX,
          kmPerPixelY,           viewHalfWidthX,        viewHalfWidthY};
}

// A whole pixel count as a screen field; false when it does not fit 16 bits
// (or is NaN), so that no out-of-range double is ever converted.
bool ToScreenField(double whole, int16_t& field) {
  if (!(whole >= INT16_MIN && whole <= INT16_MAX)) return false;
  field = int16_t(whole);
  return true;
}

// The nearest whole number, halves to the even neighbour, as nearbyint gives
// it under the default rounding mode, but inline: plotting rounds two numbers
// a body on every step. Below 2^52 adding 2^52 leaves no fraction bits, so
// the addition itself rounds; larger numbers, infinities and NaN are already
// whole or have no whole value. The size is rounded and the sign put back:
// a branch on the sign waits on the division before it, and with one a whole
// Dot iteration took a tenth longer (an AMD EPYC core). Halves to even round
// the same either side of zero; zero's sign may differ from nearbyint's, which
// no caller can see: the result is added to a pixel count or converted.
inline double RoundHalfEven(double v) {
  constexpr double Whole = 0x1p52;
  const double size = std::fabs(v);
  if (!(size < Whole)) return v;
  return std::copysign((size + Whole) - Whole, v);
}

// Where a body lands on the plot. False for a body outside the view (the
// bounds are strict), and for a NaN position or a pixel beyond 16 bits, which
// only a broken state or scale can give: such a body gets no mark.
inline bool Project(const Body& b, const View& v, int16_t& px, int16_t& py) {
  const double dx = b.x - v.cx0;
  const double dy = b.y - v.cy0;
  if (!(std::fabs(dx) < v.viewHalfWidthX && std::fabs(dy) < v.viewHalfWidthY)) return false;
  // Both divisions in one instruction where the processor has two lanes;
  // each lane divides as a double does. Larger y is higher on the screen.
  using Pair = double __attribute__((vector_size(16)));
  const Pair pixels = Pair{dx, dy} / Pair{v.kmPerPixelX, v.kmPerPixelY};
  return ToScreenField(CurrentPlot.centreColumn + RoundHalfEven(pixels[0]), px) &&
         ToScreenField(CurrentPlot.centreRow - RoundHalfEven(pixels[1]), py);
}

// The pixel radius, on the horizontal scale for both axes. Beyond 16 bits it
// is held at the 16-bit limit, which the circle test then turns into a
// single pixel (a positive one) or a clipped circle (a negative one); a NaN
// radius is a single pixel.
int16_t PixelRadius(const Body& b, const View& v) {
  const double r = RoundHalfEven(b.radius / v.kmPerPixelX);
  if (std::isnan(r)) return 0;
  if (r > INT16_MAX) return INT16_MAX;
  if (r < INT16_MIN) return INT16_MIN;
  return int16_t(r);
}

// A radius of 0 or one wider than the plot is shown as a pixel; a negative one
// counts as not wider.
bool PassesCircleTest(int16_t r) { return r != 0 && r <= int(CurrentPlot.width); }

// A mark of Circle and Name modes. The colour of a circle must already be set.
void DrawMark(int16_t x, int16_t y, int16_t r, uint8_t colour) {
  if (PassesCircleTest(r)) {
    // A negative radius from a negative body radius: drawn as its size.
    Circle(x, y, uint16_t(r < 0 ? -int(r) : int(r)));
  } else {
    PutPixel(x, y, colour);
  }
}

void WipeCircleMark(const Body& b) {
  if (PassesCircleTest(b.screenRadius)) SetColor(0);
  DrawMark(b.screenX, b.screenY, b.screenRadius, 0);
}

// The one-letter label of Name mode: the first character of the name. A body
// without a name has no label.
std::string_view Label(const Body& b) { return std::string_view(b.name).substr(0, 1); }

void DrawLabel(int16_t x, int16_t y, const Body& b) {
  if (!b.name.empty()) OutTextXY(x + 5, y, Label(b));
}

// The loop all four modes share: each body's old mark is wiped, then the body
// is projected; one outside the view is forgotten, so that the next call wipes
// nothing for it, and one inside is drawn and remembered where it was drawn.
// A template, so that each mode's steps are inlined into its own loop.
template <typename Wipe, typename Draw>
void PlotEach(int8_t lastIndex, Body* bodies, const View& v, Wipe wipe, Draw draw) {
  for (int i = 0; i <= lastIndex; ++i) {
    Body& b = bodies[i];
    wipe(b);
    int16_t px, py;
    if (!Project(b, v, px, py)) {
      ForgetMark(b);
      continue;
    }
    draw(b, px, py);
    b.screenX = px;
    b.screenY = py;
  }
}

// Dot and Trail modes draw single pixels only: the loop's wipes and marks
// are gathered in their order and drawn in one call, which gives the same
// picture as a PutPixel each.
class DotBatch {
 public:
  void Add(int16_t x, int16_t y, uint8_t colour) {
    if (count == Capacity) Flush();
    dots[count++] = {x, y, colour};
  }
  void Flush() {
    if (count > 0) PutPixels(dots, count);
    count = 0;
  }

 private:
  static constexpr size_t Capacity = 32;
  PixelDot dots[Capacity];
  size_t count = 0;
};

}  // namespace

void PlotDot(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
             double viewHalfWidthX, double viewHalfWidthY) {
  const View v = ViewOf(bodies, centreIndex, kmPerPixelX, kmPerPixelY, viewHalfWidthX, viewHalfWidthY);
  DotBatch batch;
  PlotEach(
      lastIndex, bodies, v, [&batch](const Body& b) { batch.Add(b.screenX, b.screenY, 0); },
      [&batch](const Body& b, int16_t px, int16_t py) { batch.Add(px, py, b.colour); });
  batch.Flush();
}

void PlotTrail(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
               double viewHalfWidthX, double viewHalfWidthY, uint8_t trailColour) {
  const View v = ViewOf(bodies, centreIndex, kmPerPixelX, kmPerPixelY, viewHalfWidthX, viewHalfWidthY);
  // A body in the trail's own colour would vanish into its trail.
  const uint8_t standOut = CurrentPlot.graphDriver == CgaDriver ? 1 : 3;
  DotBatch batch;
  PlotEach(
      lastIndex, bodies, v,
      [&batch, trailColour](const Body& b) { batch.Add(b.screenX, b.screenY, trailColour); },
      [&batch, trailColour, standOut](const Body& b, int16_t px, int16_t py) {
        batch.Add(px, py, b.colour == trailColour ? standOut : b.colour);
      });
  batch.Flush();
}

void PlotCircle(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
                double viewHalfWidthX, double viewHalfWidthY) {
  const View v = ViewOf(bodies, centreIndex, kmPerPixelX, kmPerPixelY, viewHalfWidthX, viewHalfWidthY);
  PlotEach(
      lastIndex, bodies, v, [](const Body& b) { WipeCircleMark(b); },
      [&v](Body& b, int16_t px, int16_t py) {
        const int16_t pr = PixelRadius(b, v);
        if (PassesCircleTest(pr)) SetColor(b.colour);
        DrawMark(px, py, pr, b.colour);
        b.screenRadius = pr;
      });
}

void PlotName(int8_t lastIndex, Body* bodies, int8_t centreIndex, double kmPerPixelX, double kmPerPixelY,
              double viewHalfWidthX, double viewHalfWidthY) {
  const View v = ViewOf(bodies, centreIndex, kmPerPixelX, kmPerPixelY, viewHalfWidthX, viewHalfWidthY);
  PlotEach(
      lastIndex, bodies, v,
      [](const Body& b) {
        // Colour 0 stays set for the old label as well.
        SetColor(0);
        WipeCircleMark(b);
        if (b.screenX != -1 && b.screenY != -1) DrawLabel(b.screenX, b.screenY, b);
      },
      [&v](Body& b, int16_t px, int16_t py) {
        const int16_t pr = PixelRadius(b, v);
        SetColor(b.colour);
        DrawMark(px, py, pr, b.colour);
        DrawLabel(px, py, b);
        b.screenRadius = pr;
      });
}
