// The window: one SDL window whose pixels show the console's text page or
// framebuffer on a 4:3 picture, and the keyboard and window events that feed
// the keyboard buffer.
//
// The picture is scaled on the CPU straight into the window's own surface, and
// only the rows that changed since the last present are scaled and sent to the
// display. A simulation step moves a few dots and a panel number; a GPU path
// would copy and scale the whole window every frame, which under a software
// OpenGL (virtual machines, remote desktops, Xvfb) costs a core.
#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/changed_rows.h"
#include "platform/console.h"
#include "platform/flat_out_looks.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/live_animation.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "platform/picture_scale.h"
#include "platform/program_environment.h"
#include "platform/screen_render.h"
#include "platform/screenshot.h"
#include "platform/status.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_tone.h"
#include "platform/window/window_x11_errors.h"

namespace {

constexpr int TextCellWidth = 9;
// A flat-out simulation asks for input on every iteration; the window's events
// are read at most once a millisecond then, since reading them costs several
// iterations.
constexpr auto FlatOutLookInterval = std::chrono::milliseconds(1);

class WindowBackend final : public Backend {
 public:
  bool Open(bool realDisplayOnly, int width, int height);
  void Present() override;
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override { StartDeviceTone(frequencyHz); }
  void StopTone() override { StopDeviceTone(); }
  void StatusChanged() override;
  int MaxPresentsPerSecond() const override { return refreshRate; }
  void Shutdown() override;

  bool IsOpen() const { return window != nullptr; }
  RgbImage ReadPicture();
  std::string Title() const { return window ? SDL_GetWindowTitle(window) : ""; }

 private:
  bool HandleEvent(const SDL_Event& event);
  bool HandleKey(const SDL_KeyboardEvent& event);
  bool HandleMouse(MouseAction action, MouseButton button, int pointX, int pointY);
  void Show(RgbImage image);
  void ScaleRows(SDL_Surface* surface, const RgbImage& image, int firstY, int endY, int firstX, int endX);
  void Redraw();
  void RefreshBlink(uint64_t nowMs);
  void ToggleFullscreen();
  bool Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
  SDL_Rect DrawMargin(SDL_Surface* surface);
  void SaveScreenshot();
  void UpdateTitle();

  SDL_Window* window = nullptr;
  int refreshRate = 60;
  // Where the last move delivered pointed, so that a move within one cell or
  // pixel is not delivered again.
  MouseEvent lastMove;
  // Whether the pointer has been seen since it came into the window. SDL
  // reports a move where the pointer enters, also when the window opens under
  // a pointer at rest; that is no move of the user's and must not take the
  // menu's highlight away from where the keys left it.
  bool pointerSeen = false;
  // The picture on show, where it sits in the window and how its pixels map
  // to the window's, so that a present scales and sends only what changed.
  RgbImage shown;
  PictureRect shownFit;
  ScaleAxis across, down;
  std::vector<uint32_t> scaled;  // the region last scaled, as 0xRRGGBB
  bool redrawWhole = true;
  // The blink phases of the picture on show, so a blink redraws only on a change.
  bool shownCursorPhase = true, shownTextBlinkPhase = true;
  bool shownInGraphics = false;
  std::string marginShown;  // the state line last drawn beside a full-screen picture
  // When a wait of no time looks at the window's events: at most once a
  // millisecond, since reading them costs several iterations.
  FlatOutLooks looks;
  // The keypad's decimal key was just typed as '.': the text the keyboard
  // layout makes of it (',' in many) is not typed again.
  bool keypadDecimalTyped = false;
};

WindowBackend theWindow;

bool RealVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

int DisplayRefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return std::clamp(mode.refresh_rate, 24, 500);
}

bool WindowBackend::Open(bool realDisplayOnly, int width, int height) {
  if (IsOpen()) return true;
  pointerSeen = false;
  // SDL starts even without a display (it has an offscreen driver), so the
  // display's presence is checked first.
  if (realDisplayOnly && !GraphicalDisplayNamed()) return false;
  // Presenting is paced by the core's clock, not by waiting for vertical sync
  // (which Xvfb and the offscreen drivers do not keep); the picture is scaled
  // with whole pixels, like a monitor showing the adapter's dots.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  GuardAgainstLateWakeUpErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (realDisplayOnly && !RealVideoDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // On X the window's surface is shared memory that the server shows from the
  // changed rectangles alone; SDL would otherwise put an OpenGL texture behind
  // it and send the whole window every time. Other drivers keep SDL's choice.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    const PictureRect size = OpeningWindowSize(usable.w, usable.h);
    width = size.width;
    height = size.height;
  }
  window = SDL_CreateWindow("Corvalen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE);
  if (window && !SDL_GetWindowSurface(window)) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window, PictureWidth / 2, PictureHeight / 2);
  refreshRate = DisplayRefreshRate(window);
  SDL_StartTextInput();
  OpenToneDevice();  // without a sound device the beeps are silent
  shownInGraphics = InGraphicsMode();
  UpdateTitle();
  Present();
  return true;
}

void WindowBackend::Shutdown() {
  StopLiveAnimation();
  if (!IsOpen()) return;
  // The window goes with the program; what it showed last (after "Quit", the
  // closing lines) is left in the shell it was started from, as the terminal does.
  if (!InGraphicsMode()) std::fputs(ShownPageText("\n").c_str(), stdout);
  CloseToneDevice();
  SDL_StopTextInput();
  SDL_DestroyWindow(window);
  window = nullptr;
  shown = RgbImage{};
  redrawWhole = true;
  SDL_Quit();
}

// Writes window rows firstY..endY-1, columns firstX..endX-1 (of the picture's
// rectangle) from the picture, in the surface's pixel format.
void WindowBackend::ScaleRows(SDL_Surface* surface, const RgbImage& image, int firstY, int endY, int firstX,
                              int endX) {
  ScaleRegion(image, across, down, firstY, endY, firstX, endX, scaled);
  const SDL_PixelFormat* format = surface->format;
  const int bytes = format->BytesPerPixel;
  const size_t width = size_t(endX - firstX), rowBytes = width * size_t(bytes);
  // A few colours in long runs: the last one's pixel value is kept rather
  // than mapped again.
  uint32_t lastColour = UINT32_MAX;
  Uint32 lastPixel = 0;
  const uint32_t* in = scaled.data();
  for (int y = firstY; y < endY; ++y, in += width) {
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + size_t(shownFit.y + y) * size_t(surface->pitch) +
                   size_t(shownFit.x + firstX) * size_t(bytes);
    // A widened row repeats the one above when both read the same rows alike.
    if (y > firstY && down.SameTaps(y, y - 1)) {
      std::memcpy(out, out - surface->pitch, rowBytes);
      continue;
    }
    for (size_t x = 0; x < width; ++x, out += bytes) {
      if (in[x] != lastColour) {
        lastColour = in[x];
        lastPixel =
            SDL_MapRGB(format, uint8_t(lastColour >> 16), uint8_t(lastColour >> 8), uint8_t(lastColour));
      }
      std::memcpy(out, &lastPixel, size_t(bytes));
    }
  }
}

// Shows a new picture: the whole of it after a change of size or mode or an
// expose, else the rows that differ from the picture on show, each run of them
// as narrow as its changes.
void WindowBackend::Show(RgbImage image) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || image.width <= 0 || image.height <= 0) return;
  const PictureRect fit = FitPicture(surface->w, surface->h);
  if (fit.width <= 0 || fit.height <= 0) return;
  const bool whole = redrawWhole || fit.x != shownFit.x || fit.y != shownFit.y ||
                     fit.width != shownFit.width || fit.height != shownFit.height ||
                     image.width != shown.width || image.height != shown.height;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> changed;
  if (whole) {
    shownFit = fit;
    const ScaleRule rule = PictureScaleRule(image.width, image.height, fit.width, fit.height);
    across = MakeScaleAxis(image.width, fit.width, rule);
    down = MakeScaleAxis(image.height, fit.height, rule);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    ScaleRows(surface, image, 0, fit.height, 0, fit.width);
    marginShown.clear();
    DrawMargin(surface);
  } else {
    // Runs of changed source rows, with the columns their changes span.
    const size_t pitch = size_t(image.width) * 3;
    ChangedArea run;
    auto endRun = [&] {
      if (run.Empty()) return;
      // The window rows and columns that read from the run.
      int firstY = fit.height, endY = 0, firstX = fit.width, endX = 0;
      for (int y = 0; y < fit.height; ++y)
        if (down.From(y) < run.endRow && down.To(y) > run.firstRow)
          firstY = std::min(firstY, y), endY = y + 1;
      for (int x = 0; x < fit.width; ++x)
        if (across.From(x) < run.endColumn && across.To(x) > run.firstColumn)
          firstX = std::min(firstX, x), endX = x + 1;
      if (firstY < endY && firstX < endX) {
        ScaleRows(surface, image, firstY, endY, firstX, endX);
        changed.push_back({fit.x + firstX, fit.y + firstY, endX - firstX, endY - firstY});
      }
      run = {};
    };
    for (int y = 0; y < image.height; ++y) {
      const size_t row = size_t(y) * pitch;
      const ChangedColumns columns =
          ChangedColumnsOfRow<3>(image.rgb.data() + row, shown.rgb.data() + row, image.width);
      if (columns.Empty()) endRun();
      else run.Add(y, columns);
    }
    endRun();
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shown = std::move(image);
  if (whole) SDL_UpdateWindowSurface(window);
  else if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window, changed.data(), int(changed.size()));
  redrawWhole = false;
}

// The picture again, whole: the window was resized, exposed or restored.
void WindowBackend::Redraw() {
  redrawWhole = true;
  Present();
}

void WindowBackend::Present() {
  if (!IsOpen()) return;
  const bool graphics = InGraphicsMode();
  if (graphics != shownInGraphics) {
    shownInGraphics = graphics;
    UpdateTitle();
  }
  if (graphics) {
    Show(RenderFrameBuffer());
    return;
  }
  // Nine-dot cells need 720 window pixels across; in less, one column in nine
  // would vanish, so the page is drawn in eight-dot cells, which lose none.
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  const PictureRect fit = surface ? FitPicture(surface->w, surface->h) : PictureRect{};
  const int cellWidth = fit.width >= ScreenColumns * 9 ? 9 : 8;
  const uint64_t now = SDL_GetTicks64();
  shownCursorPhase = CursorPhase(now);
  shownTextBlinkPhase = TextBlinkPhase(now);
  Show(RenderTextPage(cellWidth, shownCursorPhase, shownTextBlinkPhase));
}

RgbImage WindowBackend::ReadPicture() {
  RgbImage image;
  if (!IsOpen()) return image;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return image;
  image.width = surface->w;
  image.height = surface->h;
  image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return RgbImage{};
  const int bytes = surface->format->BytesPerPixel;
  uint8_t* to = image.rgb.data();
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* from = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < image.width; ++x, from += bytes, to += 3) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, from, size_t(bytes));
      SDL_GetRGB(pixel, surface->format, &to[0], &to[1], &to[2]);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return image;
}

void WindowBackend::RefreshBlink(uint64_t nowMs) {
  if (InGraphicsMode() || shownInGraphics) return;
  if (CursorPhase(nowMs) == shownCursorPhase && TextBlinkPhase(nowMs) == shownTextBlinkPhase) return;
  if (ScreenBlinks()) Present();
}

void WindowBackend::WaitForInput(int timeoutMs) {
  if (!IsOpen()) return;
  if (timeoutMs <= 0 &&
      !(ClockReadingDue(looks) && LookDue(looks, std::chrono::steady_clock::now(), FlatOutLookInterval))) {
    return;
  }
  const uint64_t startMs = SDL_GetTicks64();
  SDL_Event event;
  bool answered = false;
  while (SDL_PollEvent(&event)) answered |= HandleEvent(event);
  // Keys come in bursts (a paste, a held key): the next look follows at once.
  if (answered) LookAgainSoon(looks);
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    RefreshBlink(now);
    if (answered || timeoutMs == 0) return;
    const uint64_t deadline = startMs + uint64_t(std::max(timeoutMs, 0));
    if (timeoutMs > 0 && now >= deadline) return;
    // Sleep in the event wait until a key, the deadline, or the next change of
    // the blink phase, whichever comes first: idle, the program uses no CPU.
    uint64_t wakeAt = timeoutMs > 0 ? deadline : UINT64_MAX;
    if (ScreenBlinks()) wakeAt = std::min(wakeAt, (now / CursorBlinkMs + 1) * CursorBlinkMs);
    const int waitMs = wakeAt == UINT64_MAX ? -1 : int(std::min<uint64_t>(wakeAt - now, 60'000));
    if (SDL_WaitEventTimeout(&event, waitMs)) {
      answered |= HandleEvent(event);
      while (SDL_PollEvent(&event)) answered |= HandleEvent(event);
    }
  }
}

// True when the event ends a wait for input: a key for the program, a new
// speed, or the end of the program.
bool WindowBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: RequestTermination(); return true;
    case SDL_KEYDOWN: return HandleKey(event.key);
    case SDL_MOUSEMOTION:
      return HandleMouse(MouseAction::Move, MouseButton::None, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN: {
      const MouseButton button = event.button.button == SDL_BUTTON_LEFT     ? MouseButton::Left
                                 : event.button.button == SDL_BUTTON_RIGHT  ? MouseButton::Right
                                 : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                            : MouseButton::None;
      return button != MouseButton::None &&
             HandleMouse(MouseAction::Press, button, event.button.x, event.button.y);
    }
    case SDL_MOUSEWHEEL: {
      int y = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return false;
      int pointX = 0, pointY = 0;
      SDL_GetMouseState(&pointX, &pointY);
      return HandleMouse(y > 0 ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, pointX,
                         pointY);
    }
    case SDL_TEXTINPUT: {
      if (keypadDecimalTyped) {
        keypadDecimalTyped = false;
        if (std::strlen(event.text.text) == 1) return false;
      }
      const std::vector<uint8_t> codes = MapTextInput(event.text.text);
      for (uint8_t code : codes) DeliverKey(code);
      return !codes.empty();
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestTermination(); return true;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE: pointerSeen = false; return false;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: refreshRate = DisplayRefreshRate(window); return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: Redraw(); return false;
        default: return false;
      }
    default: return false;
  }
}

// The point maps through the letterboxed picture to a cell of the text page,
// or in graphics mode to a framebuffer pixel (and the cell over it). A point
// on the bars around the picture is nowhere on the console.
bool WindowBackend::HandleMouse(MouseAction action, MouseButton button, int pointX, int pointY) {
  // The picture is placed in the window's surface, whose pixels may be more
  // than the points the events count in.
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  int pointWidth = 0, pointHeight = 0;
  SDL_GetWindowSize(window, &pointWidth, &pointHeight);
  const PicturePoint point =
      WindowPointOnPicture(pointX, pointY, pointWidth, pointHeight, surface->w, surface->h);
  MouseEvent event;
  event.action = action;
  event.button = button;
  if (!PlaceMouseOnPicture(event, point.x, point.y, point.fit.width, point.fit.height)) return false;
  if (action == MouseAction::Move) {
    const bool first = !pointerSeen;
    pointerSeen = true;
    if (first || event == lastMove) {
      lastMove = event;
      return false;
    }
    lastMove = event;
  }
  return DeliverMouse(event);
}

bool WindowBackend::HandleKey(const SDL_KeyboardEvent& event) {
  keypadDecimalTyped = false;
  // The number fields take '.' alone as the decimal point: the keypad's
  // decimal key types it with Num Lock on whatever the keyboard layout says.
  const uint16_t modifiers = event.keysym.mod;
  if (event.keysym.scancode == SDL_SCANCODE_KP_PERIOD && (modifiers & KMOD_NUM) &&
      !(modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
    DeliverKey('.');
    keypadDecimalTyped = true;
    return true;
  }
  const WindowKey key = MapKeyDown(event.keysym.sym, event.keysym.mod, event.repeat != 0);
  switch (key.kind) {
    case WindowKeyKind::Key: DeliverKey(key.code); return true;
    case WindowKeyKind::ExtendedKey: DeliverExtendedKey(key.code); return true;
    case WindowKeyKind::Slower:
    case WindowKeyKind::Faster: ChangeSpeed(key.kind == WindowKeyKind::Slower); return true;
    case WindowKeyKind::Screenshot:
      // Ends the wait, so that the notice's time starts now.
      SaveScreenshot();
      return true;
    case WindowKeyKind::Animation: ToggleLiveAnimation(LinkedAnimationCalls); return true;
    case WindowKeyKind::ToggleFullscreen: ToggleFullscreen(); return false;
    case WindowKeyKind::None: return false;
  }
  return false;
}

void WindowBackend::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

// Full screen has no title to show the state line in; it goes into the
// margin the picture leaves on its right, where there is one, light grey on
// the black, never over the picture. Pre: the surface is locked. Gives the
// rectangle drawn (empty when nothing was).
SDL_Rect WindowBackend::DrawMargin(SDL_Surface* surface) {
  const std::string line = Fullscreen() ? StatusLine() : std::string();
  if (line == marginShown) return {};
  marginShown = line;
  const SDL_Rect margin{shownFit.x + shownFit.width, 0, surface->w - shownFit.x - shownFit.width, surface->h};
  if (margin.w <= 0 || margin.h <= 0) return {};
  SDL_FillRect(surface, &margin, SDL_MapRGB(surface->format, 0, 0, 0));
  const MarginText text = LayOutMargin(line, margin.w, margin.h);
  const Rgb grey = PcPalette[LightGrey];
  const Uint32 lit = SDL_MapRGB(surface->format, grey.r, grey.g, grey.b);
  const int scale = text.scale, left = margin.x + 8 * scale;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    const int top = int(i + 1) * 16 * scale;
    for (size_t c = 0; c < text.lines[i].size(); ++c) {
      const uint8_t* glyph = Font8x16[uint8_t(text.lines[i][c])];
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          if (!(glyph[y] & (0x80 >> x))) continue;
          SDL_Rect dot{left + (int(c) * 8 + x) * scale, top + y * scale, scale, scale};
          SDL_FillRect(surface, &dot, lit);
        }
    }
  }
  return margin;
}

void WindowBackend::StatusChanged() {
  UpdateTitle();
  SDL_Surface* surface = IsOpen() ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || redrawWhole || shown.width == 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  SDL_Rect drawn = DrawMargin(surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (drawn.w > 0) SDL_UpdateWindowSurfaceRects(window, &drawn, 1);
}

// The screen as it is shown now, blink phases included.
void WindowBackend::SaveScreenshot() {
  const RgbImage image = InGraphicsMode()
                             ? RenderFrameBuffer()
                             : RenderTextPage(TextCellWidth, shownCursorPhase, shownTextBlinkPhase);
  std::string name, error;
  if (SaveScreenshotPng(image, ScreenPixelAspect(TextCellWidth), name, error)) ShowNotice("saved " + name);
  else ShowNotice("screenshot failed: " + error);
}

void WindowBackend::UpdateTitle() {
  if (window) SDL_SetWindowTitle(window, TitleText().c_str());
}

}  // namespace

Backend* OpenWindowBackend() { return theWindow.Open(true, 0, 0) ? &theWindow : nullptr; }

Backend* OpenWindowBackendForTesting(int width, int height) {
  return theWindow.Open(false, width, height) ? &theWindow : nullptr;
}

RgbImage ReadWindowPicture() { return theWindow.ReadPicture(); }

std::string WindowTitle() { return theWindow.Title(); }
