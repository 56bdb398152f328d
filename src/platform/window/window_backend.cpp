// The window: one SDL window, renderer and streaming texture that show the
// console's text page or framebuffer on a 4:3 picture, and the keyboard and
// window events that feed the keyboard buffer.
#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_environment.h"
#include "platform/title.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_screenshot.h"
#include "platform/window/window_tone.h"

namespace {

// The text cursor is on for a quarter second and off for one, about twice a
// second; blinking characters change half as often, as on VGA.
constexpr uint64_t CursorBlinkMs = 250;
constexpr uint64_t TextBlinkMs = 500;
constexpr uint64_t NoticeMs = 3000;
constexpr int TextCellWidth = 9;

bool CursorPhase(uint64_t nowMs) { return (nowMs / CursorBlinkMs) % 2 == 0; }
bool TextBlinkPhase(uint64_t nowMs) { return (nowMs / TextBlinkMs) % 2 == 0; }

bool PageHasBlinkingCells() {
  const uint8_t* page = ShownTextPage();
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      if (page[CellOffset(column, row) + 1] & BlinkBit) return true;
  return false;
}

class WindowBackend final : public Backend {
 public:
  bool Open(bool realDisplayOnly, int width, int height);
  void Present() override;
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override { StartDeviceTone(frequencyHz); }
  void StopTone() override { StopDeviceTone(); }
  void ModeChanged() override { UpdateTitle(); }
  void SpeedChanged(int) override { UpdateTitle(); }
  void TitleChanged() override { UpdateTitle(); }
  void PauseChanged() override { UpdateTitle(); }
  int MaxPresentsPerSecond() const override { return refreshRate; }
  void Shutdown() override;

  bool IsOpen() const { return renderer != nullptr; }
  RgbImage ReadPicture();
  std::string Title() const { return window ? SDL_GetWindowTitle(window) : ""; }

 private:
  bool HandleEvent(const SDL_Event& event);
  bool HandleKey(const SDL_KeyboardEvent& event);
  bool HandleMouse(MouseAction action, MouseButton button, int pointX, int pointY);
  void Upload(const RgbImage& image);
  void DrawPicture();
  void Redraw();
  bool BlinkShows() const;
  void RefreshBlink(uint64_t nowMs);
  void ToggleFullscreen();
  void SaveScreenshot();
  void ShowNotice(const std::string& text);
  void UpdateTitle();

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  int refreshRate = 60;
  // Where the last move delivered pointed, so that a move within one cell or
  // pixel is not delivered again.
  MouseEvent lastMove;
  // Whether the pointer has been seen since it came into the window. SDL
  // reports a move where the pointer enters, also when the window opens under
  // a pointer at rest; that is no move of the user's and must not take the
  // menu's highlight away from where the keys left it.
  bool pointerSeen = false;
  // The blink phases of the picture on show, so a blink redraws only on a change.
  bool shownCursorPhase = true, shownTextBlinkPhase = true;
  bool shownInGraphics = false;
  std::string notice;
  uint64_t noticeUntilMs = 0;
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
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (realDisplayOnly && !RealVideoDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 2 * PictureWidth, 2 * PictureHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = OpeningScale(usable.w, usable.h);
    width = PictureWidth * scale;
    height = PictureHeight * scale;
  }
  window = SDL_CreateWindow("Corvalen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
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
  if (!IsOpen()) return;
  // The window goes with the program; what it showed last (after "Quit", the
  // closing lines) is left in the shell it was started from, as the terminal does.
  if (!InGraphicsMode()) std::fputs(ShownPageText("\n").c_str(), stdout);
  CloseToneDevice();
  SDL_StopTextInput();
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  textureWidth = textureHeight = 0;
  notice.clear();
  SDL_Quit();
}

// The picture goes through one streaming texture of the mode's own size, in
// the renderer's native 32-bit format so that no conversion follows the upload.
void WindowBackend::Upload(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return;
  if (!texture || textureWidth != image.width || textureHeight != image.height) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, image.width,
                                image.height);
    textureWidth = texture ? image.width : 0;
    textureHeight = texture ? image.height : 0;
    if (!texture) return;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  const uint8_t* from = image.rgb.data();
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    for (int x = 0; x < image.width; ++x, from += 3) row[x] = (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
  }
  SDL_UnlockTexture(texture);
}

void WindowBackend::DrawPicture() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const PictureRect fit = FitPicture(width, height);
  if (texture && fit.width > 0) {
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
  }
}

void WindowBackend::Redraw() {
  DrawPicture();
  SDL_RenderPresent(renderer);
}

void WindowBackend::Present() {
  if (!IsOpen()) return;
  const bool graphics = InGraphicsMode();
  if (graphics != shownInGraphics) {
    shownInGraphics = graphics;
    UpdateTitle();
  }
  if (graphics) {
    Upload(RenderFrameBuffer());
  } else {
    const uint64_t now = SDL_GetTicks64();
    shownCursorPhase = CursorPhase(now);
    shownTextBlinkPhase = TextBlinkPhase(now);
    Upload(RenderTextPage(TextCellWidth, shownCursorPhase, shownTextBlinkPhase));
  }
  Redraw();
}

RgbImage WindowBackend::ReadPicture() {
  RgbImage image;
  if (!IsOpen()) return image;
  DrawPicture();
  SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
  image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) != 0)
    image = RgbImage{};
  SDL_RenderPresent(renderer);
  return image;
}

// Whether the passing of time changes the text picture: a visible cursor
// blinks, and so do characters with the blink bit.
bool WindowBackend::BlinkShows() const {
  if (InGraphicsMode()) return false;
  return HardwareCursorShown() || PageHasBlinkingCells();
}

void WindowBackend::RefreshBlink(uint64_t nowMs) {
  if (InGraphicsMode() || shownInGraphics) return;
  if (CursorPhase(nowMs) == shownCursorPhase && TextBlinkPhase(nowMs) == shownTextBlinkPhase) return;
  if (BlinkShows()) Present();
}

void WindowBackend::WaitForInput(int timeoutMs) {
  if (!IsOpen()) return;
  const uint64_t startMs = SDL_GetTicks64();
  SDL_Event event;
  bool answered = false;
  while (SDL_PollEvent(&event)) answered |= HandleEvent(event);
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    RefreshBlink(now);
    if (!notice.empty() && now >= noticeUntilMs) {
      notice.clear();
      UpdateTitle();
    }
    if (answered || timeoutMs == 0) return;
    const uint64_t deadline = startMs + uint64_t(std::max(timeoutMs, 0));
    if (timeoutMs > 0 && now >= deadline) return;
    // Sleep in the event wait until a key, the deadline, or the next change of
    // the blink phase, whichever comes first: idle, the program uses no CPU.
    uint64_t wakeAt = timeoutMs > 0 ? deadline : UINT64_MAX;
    if (BlinkShows()) wakeAt = std::min(wakeAt, (now / CursorBlinkMs + 1) * CursorBlinkMs);
    if (!notice.empty()) wakeAt = std::min(wakeAt, noticeUntilMs);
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
    case SDL_QUIT:
      RequestTermination();
      return true;
    case SDL_KEYDOWN:
      return HandleKey(event.key);
    case SDL_MOUSEMOTION:
      return HandleMouse(MouseAction::Move, MouseButton::None, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN: {
      const MouseButton button = event.button.button == SDL_BUTTON_LEFT     ? MouseButton::Left
                                 : event.button.button == SDL_BUTTON_RIGHT  ? MouseButton::Right
                                 : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                            : MouseButton::None;
      return button != MouseButton::None && HandleMouse(MouseAction::Press, button, event.button.x, event.button.y);
    }
    case SDL_MOUSEWHEEL: {
      int y = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return false;
      int pointX = 0, pointY = 0;
      SDL_GetMouseState(&pointX, &pointY);
      return HandleMouse(y > 0 ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, pointX, pointY);
    }
    case SDL_TEXTINPUT: {
      const std::vector<uint8_t> codes = MapTextInput(event.text.text);
      for (uint8_t code : codes) DeliverKey(code);
      return !codes.empty();
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestTermination();
          return true;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
          pointerSeen = false;
          return false;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          refreshRate = DisplayRefreshRate(window);
          Redraw();
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          Redraw();
          return false;
        default:
          return false;
      }
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents went with the device: make it and the picture again.
      if (texture) SDL_DestroyTexture(texture);
      texture = nullptr;
      textureWidth = textureHeight = 0;
      Present();
      return false;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      return false;
    default:
      return false;
  }
}

// The point maps through the letterboxed picture to a cell of the text page,
// or in graphics mode to a framebuffer pixel (and the cell over it). A point
// on the bars around the picture is nowhere on the console.
bool WindowBackend::HandleMouse(MouseAction action, MouseButton button, int pointX, int pointY) {
  int pointWidth = 0, pointHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window, &pointWidth, &pointHeight);
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  MouseEvent event;
  event.action = action;
  event.button = button;
  const bool graphics = InGraphicsMode();
  const FrameBuffer frame = CurrentFrameBuffer();
  const int gridWidth = graphics ? frame.width : ScreenColumns, gridHeight = graphics ? frame.height : ScreenRows;
  int gridX = 0, gridY = 0;
  bool placed = PointOnPicture(pointX, pointY, pointWidth, pointHeight, outputWidth, outputHeight, gridWidth,
                               gridHeight, gridX, gridY);
  if (placed && graphics) {
    placed = PlaceMouseAtPixel(event, gridX, gridY);
  } else if (placed) {
    event.column = gridX + 1;
    event.row = gridY + 1;
  }
  // The wheel zooms or scrolls wherever the pointer is; it needs no place.
  const bool wheel = action == MouseAction::WheelUp || action == MouseAction::WheelDown;
  if (!placed && !wheel) return false;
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
  const WindowKey key = MapKeyDown(event.keysym.sym, event.keysym.mod, event.repeat != 0);
  switch (key.kind) {
    case WindowKeyKind::Key:
      DeliverKey(key.code);
      return true;
    case WindowKeyKind::ExtendedKey:
      DeliverExtendedKey(key.code);
      return true;
    case WindowKeyKind::Slower:
    case WindowKeyKind::Faster:
      ChangeSpeed(key.kind == WindowKeyKind::Slower);
      return true;
    case WindowKeyKind::Screenshot:
      SaveScreenshot();
      return false;
    case WindowKeyKind::ToggleFullscreen:
      ToggleFullscreen();
      return false;
    case WindowKeyKind::None:
      return false;
  }
  return false;
}

void WindowBackend::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

// The screen as it is shown now, blink phases included.
void WindowBackend::SaveScreenshot() {
  const RgbImage image = InGraphicsMode() ? RenderFrameBuffer()
                                          : RenderTextPage(TextCellWidth, shownCursorPhase, shownTextBlinkPhase);
  std::string name, error;
  if (SaveScreenshotPng(image, ScreenPixelAspect(TextCellWidth), name, error))
    ShowNotice("saved " + name);
  else
    ShowNotice("screenshot failed: " + error);
}

void WindowBackend::ShowNotice(const std::string& text) {
  notice = text;
  noticeUntilMs = SDL_GetTicks64() + NoticeMs;
  UpdateTitle();
}

void WindowBackend::UpdateTitle() {
  if (window) SDL_SetWindowTitle(window, TitleText(notice).c_str());
}

}  // namespace

Backend* OpenWindowBackend() { return theWindow.Open(true, 0, 0) ? &theWindow : nullptr; }

Backend* OpenWindowBackendForTesting(int width, int height) {
  return theWindow.Open(false, width, height) ? &theWindow : nullptr;
}

RgbImage ReadWindowPicture() { return theWindow.ReadPicture(); }

std::string WindowTitle() { return theWindow.Title(); }
