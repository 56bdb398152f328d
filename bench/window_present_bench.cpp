// Time to present one frame in the window: the picture made from the text page
// or the framebuffer, compared with the one on show, and what changed scaled
// into the window's surface and shown.
// With DISPLAY set it uses the real display (run it under Xvfb or on a
// desktop); without, SDL's dummy driver and software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "platform/window/window_backend.h"

namespace {

Backend* OpenBenchWindow(benchmark::State& state, bool cga, int width = 1280, int height = 960) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  HeadlessOptions options;
  options.cga = cga;
  HeadlessStart(options);
  Backend* window = OpenWindowBackendForTesting(width, height);
  if (!window) {
    state.SkipWithError("no window");
    return nullptr;
  }
  SetBackend(window);
  state.SetLabel(SDL_GetCurrentVideoDriver());
  return window;
}

void CloseBenchWindow(Backend* window) {
  window->Shutdown();
  HeadlessStart();
}

void BM_PresentTextPage(benchmark::State& state) {
  Backend* window = OpenBenchWindow(state, false);
  if (!window) return;
  for (int i = 0; i < ScreenColumns * ScreenRows; ++i) WriteChar(uint8_t(' ' + i % 90));
  for (auto _ : state) window->Present();
  CloseBenchWindow(window);
}
BENCHMARK(BM_PresentTextPage)->Unit(benchmark::kMillisecond);

void PresentFrames(benchmark::State& state, bool cga) {
  Backend* window = OpenBenchWindow(state, cga);
  if (!window) return;
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  SetGraphMode(cga ? CgaC0Mode : VgaHiMode);
  for (int y = 0; y <= GetMaxY(); y += 3)
    for (int x = 0; x <= GetMaxX(); x += 7) PutPixel(x, y, uint16_t(x + y));
  for (auto _ : state) window->Present();
  CloseGraph();
  CloseBenchWindow(window);
}

// Every row of the picture changed, so that the whole window is scaled: the
// cost of a new screen, a resize or full screen, at common window sizes.
void BM_PresentChangedFrame(benchmark::State& state) {
  Backend* window = OpenBenchWindow(state, false, int(state.range(0)), int(state.range(1)));
  if (!window) return;
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  SetGraphMode(VgaHiMode);
  uint16_t colour = 1;
  for (auto _ : state) {
    SetFillStyle(SolidFill, colour);
    Bar(0, 0, GetMaxX(), GetMaxY());
    colour = uint16_t(colour % 15 + 1);
    window->Present();
  }
  CloseGraph();
  CloseBenchWindow(window);
}
BENCHMARK(BM_PresentChangedFrame)
    ->Args({1280, 960})
    ->Args({1366, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

void BM_PresentVgaFrame(benchmark::State& state) { PresentFrames(state, false); }
BENCHMARK(BM_PresentVgaFrame)->Unit(benchmark::kMillisecond);

void BM_PresentCgaFrame(benchmark::State& state) { PresentFrames(state, true); }
BENCHMARK(BM_PresentCgaFrame)->Unit(benchmark::kMillisecond);

// The share of a present that is the picture itself, before SDL sees it.
void BM_RenderPictureOnly(benchmark::State& state) {
  HeadlessStart();
  const bool graphics = state.range(0) != 0;
  int16_t driver = DetectDriver, mode = 0;
  if (graphics) {
    InitGraph(driver, mode, "");
    SetGraphMode(VgaHiMode);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(graphics ? RenderFrameBuffer() : RenderTextPage(9, true, true));
  state.SetLabel(graphics ? "VGA framebuffer" : "text page, 9-dot cells");
  if (graphics) CloseGraph();
}
BENCHMARK(BM_RenderPictureOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
