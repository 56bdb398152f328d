// The emulated graphics adapter: detection, modes, the viewport and clearing.
#include "platform/graphics.h"

#include <algorithm>

#include "graphics_state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform_reset.h"

GraphicsState graphics;

namespace {

struct ModeInfo {
  int16_t driver, mode;
  int width, height, colours;
  uint16_t xAspect;  // over a yAspect of 10000: the mode's pixels on a 4:3 screen
};

// CGA modes 0-3 are 320x200 in four colours (all shown in palette 0), mode 4
// is 640x200 in two; VGA has 640x200, 640x350 and 640x480 in sixteen.
// clang-format off
constexpr ModeInfo Modes[] = {
    {CgaDriver, 0, 320, 200, 4, 8333}, {CgaDriver, 1, 320, 200, 4, 8333}, {CgaDriver, 2, 320, 200, 4, 8333},
    {CgaDriver, 3, 320, 200, 4, 8333}, {CgaDriver, 4, 640, 200, 2, 4167}, {VgaDriver, 0, 640, 200, 16, 4167},
    {VgaDriver, 1, 640, 350, 16, 7292}, {VgaDriver, 2, 640, 480, 16, 10000},
};
// clang-format on

const ModeInfo* FindMode(int16_t driver, int16_t mode) {
  for (const ModeInfo& m : Modes)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

int16_t DetectedDriver() { return graphics.cgaAdapter ? CgaDriver : VgaDriver; }

int16_t MaxModeOf(int16_t driver) { return driver == CgaDriver ? 4 : 2; }

// The state line shows the speed in graphics mode only.
void ModeChanged() {
  if (Backend* backend = CurrentBackend()) {
    backend->ModeChanged();
    backend->StatusChanged();
  }
}

// The screen shown switched between the text page and the framebuffer: the
// console's generation moves on, so the backend presents the other screen.
void NoteScreenSwitch() { TextPage(); }

}  // namespace

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

PixelRect ClipRect() {
  const PixelRect screen{0, 0, graphics.width - 1, graphics.height - 1};
  return graphics.clip ? Intersect(graphics.viewport, screen) : screen;
}

void FillRect(const PixelRect& rect, uint8_t colour) {
  const PixelRect screen{0, 0, graphics.width - 1, graphics.height - 1};
  const PixelRect r = Intersect(rect, screen);
  for (int64_t y = r.top; y <= r.bottom; ++y) {
    if (r.left > r.right) break;
    uint8_t* row = graphics.pixels.data() + size_t(y) * size_t(graphics.width);
    std::fill(row + r.left, row + r.right + 1, colour);
  }
}

void GraphicsChanged() { ++graphics.generation; }

void ResetGraphics(bool cga) {
  const uint64_t generation = graphics.generation;
  graphics = GraphicsState();
  graphics.cgaAdapter = cga;
  graphics.generation = generation + 1;
  ClearDrawnTexts();
}

void InitGraph(int16_t& driver, int16_t& mode, std::string_view driverPath) {
  (void)driverPath;  // the adapter is built in; there is no driver file to load
  if (driver == DetectDriver) {
    driver = DetectedDriver();
    mode = MaxModeOf(driver);
  } else if (!FindMode(driver, mode) || (driver == VgaDriver && graphics.cgaAdapter)) {
    driver = -2;  // not detected: nothing changes
    return;
  }
  graphics.driver = driver;
  graphics.initialised = true;
  SetGraphMode(mode);
}

int16_t GetMaxMode() { return MaxModeOf(graphics.initialised ? graphics.driver : DetectedDriver()); }

void SetGraphMode(int16_t mode) {
  const int16_t driver = graphics.initialised ? graphics.driver : DetectedDriver();
  const ModeInfo* info = FindMode(driver, mode);
  if (!info) return;
  graphics.driver = driver;
  graphics.mode = mode;
  graphics.width = info->width;
  graphics.height = info->height;
  graphics.colours = info->colours;
  graphics.xAspect = info->xAspect;
  graphics.yAspect = 10000;
  graphics.pixels.assign(size_t(info->width) * size_t(info->height), 0);
  graphics.viewport = {0, 0, info->width - 1, info->height - 1};
  graphics.clip = true;
  graphics.colour = uint8_t(info->colours - 1);
  graphics.fillColour = graphics.colour;
  graphics.fillPattern = SolidFill;
  graphics.inGraphics = true;
  ClearDrawnTexts();
  GraphicsChanged();
  NoteScreenSwitch();
  // Entering graphics or changing the resolution: the backend re-lays its picture.
  ModeChanged();
}

void RestoreCrtMode() {
  const bool left = graphics.inGraphics;
  graphics.inGraphics = false;
  // Back on a blank page; the window and the attribute stay as they were.
  BlankTextPage(LightGrey);
  GotoXY(1, 1);
  GraphicsChanged();
  if (left) ModeChanged();
}

void CloseGraph() {
  const bool left = graphics.inGraphics;
  graphics.inGraphics = false;
  graphics.initialised = false;
  graphics.width = graphics.height = 0;
  graphics.pixels.clear();
  graphics.pixels.shrink_to_fit();
  ClearDrawnTexts();
  GraphicsChanged();
  NoteScreenSwitch();
  if (left) ModeChanged();
}

bool InGraphicsMode() { return graphics.inGraphics; }

void GetAspectRatio(uint16_t& xAspect, uint16_t& yAspect) {
  xAspect = graphics.xAspect;
  yAspect = graphics.yAspect;
}

int GetMaxX() { return graphics.width - 1; }
int GetMaxY() { return graphics.height - 1; }

void ClearDevice() {
  std::fill(graphics.pixels.begin(), graphics.pixels.end(), uint8_t(0));
  ClearDrawnTexts();
  GraphicsChanged();
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A viewport off the screen or inside out is refused, as the adapter's
  // library does; the old one stays.
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= graphics.width || y2 >= graphics.height) return;
  graphics.viewport = {x1, y1, x2, y2};
  graphics.clip = clip;
}

void ClearViewPort() {
  FillRect(graphics.viewport, 0);
  RetireTextsOver(graphics.viewport);
  GraphicsChanged();
}

void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  // Only solid lines of normal width are drawn.
  (void)style;
  (void)pattern;
  (void)thickness;
}

void SetColor(uint16_t colour) { graphics.colour = ModeColour(colour); }

void SetFillStyle(uint16_t pattern, uint16_t colour) {
  graphics.fillPattern = pattern;
  graphics.fillColour = ModeColour(colour);
}

FrameBuffer CurrentFrameBuffer() {
  FrameBuffer fb;
  if (graphics.pixels.empty()) return fb;
  fb.width = graphics.width;
  fb.height = graphics.height;
  fb.pixels = graphics.pixels.data();
  fb.cga = graphics.colours == 4;
  fb.colours = graphics.colours;
  return fb;
}

uint64_t GraphicsGeneration() { return graphics.generation; }
