// The page's side lives in web_page.js (loaded before the module); the calls
// below are the whole of what the program asks of it.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/picture_fit.h"
#include "platform/rgba_picture.h"
#include "platform/screen_render.h"
#include "platform/status.h"
#include "platform/web/web_keys.h"

// clang-format off
EM_JS(double, WebNow, (), { return performance.now(); });
// The picture stays in the module's memory: the page reads the rectangle
// that changed straight from there.
EM_JS(void, WebShow, (const uint8_t* rgba, int width, int height, int x, int y, int changedWidth,
                      int changedHeight, int graphics, const char* text), {
  Module.corvalenPage.show(rgba, width, height, x, y, changedWidth, changedHeight, graphics !== 0,
                           text ? UTF8ToString(text) : "");
});
// The page keeps the count of its queued events in `waiting`, so that a poll
// learns of them without a call out of the module.
// The next event the page queued: 0 none, 1 a key (its name or character in
// `key`, its modifier flags in bits 8-15), 2 the page's "slower", 3 "faster",
// 4 the pointer (its kind in bits 8-11, the button in bits 12-15, and where
// on the picture as two 32-bit numbers at `key`; see MapBrowserPointer).
EM_JS(void, WebWatchEvents, (int* waiting), { Module.corvalenPage.watchEvents(waiting); });
EM_JS(int, WebTakeEvent, (char* key, int capacity), {
  return Module.corvalenPage.takeEvent(key, capacity);
});
EM_ASYNC_JS(void, WebWaitForEvent, (double ms), { await Module.corvalenPage.waitForEvent(ms); });
EM_ASYNC_JS(void, WebYield, (), { await Module.corvalenPage.yieldToBrowser(); });
EM_ASYNC_JS(void, WebSleep, (double ms), { await new Promise(resolve => setTimeout(resolve, ms)); });
EM_JS(void, WebStartTone, (unsigned frequencyHz), { Module.corvalenPage.startTone(frequencyHz); });
EM_JS(void, WebStopTone, (), { Module.corvalenPage.stopTone(); });
EM_JS(void, WebSpeed, (int iterationsPerSecond, double polls, const char* title), {
  Module.corvalenPage.speed(iterationsPerSecond, polls, UTF8ToString(title));
});
EM_ASYNC_JS(void, WebFetchFile, (const char* name), { await Module.corvalenPage.fetchFile(UTF8ToString(name)); });
EM_JS(void, WebFileWritten, (const char* name), { Module.corvalenPage.fileWritten(UTF8ToString(name)); });
// The address and the journal's controls (web_share.js): the catalogue for
// the address, the one the address opened with, a journal stopped.
EM_JS(void, WebCatalogueShared, (const char* path), { Module.corvalenShare.catalogue(UTF8ToString(path)); });
EM_JS(int, WebCatalogueOffered, (), { return Module.corvalenShare.offered() ? 1 : 0; });
EM_JS(void, WebJournalStopped, (), { Module.corvalenShare.journalStopped(); });
EM_JS(void, WebShutdown, (const char* text), { Module.corvalenPage.shutdown(UTF8ToString(text)); });
// The state line beside the speed controls; whether a screen waits for typed
// text (a field, a prompt), for the device's own keyboard (web_touch.js).
EM_JS(void, WebStatus, (const char* line), { Module.corvalenPage.status(UTF8ToString(line)); });
EM_JS(void, WebTypingWanted, (int wanted), { Module.corvalenPage.typingWanted(wanted !== 0); });
// clang-format on

namespace {

// Where the page puts the catalogue its address holds (web_share.js).
constexpr const char* OfferedName = "LINK.CVN";
constexpr int TextCellWidth = 9;
// A program that runs flat out never waits; it still gives the browser a turn
// this often, so the page paints and keys arrive.
constexpr double YieldEveryMs = 33;
// Reading the clock is a call out of the module, which costs more than a poll
// of the keyboard: a poll that finds no key reads it only this often.
constexpr int PollsPerClockReading = 32;
// In graphics mode a wait comes back after a frame at the latest, so that the
// core presents what the iteration drew while the budget's slot runs on.
constexpr double GraphicsWaitMs = 16;

// The page's clock in whole milliseconds, for the blink phases (the page's
// clock starts at 0 and only goes forward).
uint64_t WholeMs(double nowMs) { return nowMs > 0 ? uint64_t(nowMs) : 0; }

class WebBackend final : public Backend {
 public:
  // The page shows a picture only when the program gives the browser its
  // turn, so the picture is drawn then, from the console as it is at that
  // moment: pictures presented between two turns would never be seen.
  void Present() override { presentPending = true; }
  int MaxPresentsPerSecond() const override { return 0; }
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override { WebStartTone(frequencyHz); }
  void StopTone() override { WebStopTone(); }
  void HoldSound(unsigned ms) override {
    ShowIfPresented();
    WebSleep(double(ms));
  }
  void StatusChanged() override {
    ReportSpeed();
    // The page's own control shows the speed.
    WebStatus(StatusLine(false).c_str());
  }
  void FetchFile(const std::string& fileName) override {
    ShowIfPresented();
    WebFetchFile(fileName.c_str());
  }
  void FileWritten(const std::string& fileName) override { WebFileWritten(fileName.c_str()); }
  bool SharesCatalogue() const override { return true; }
  void CatalogueShared(const std::string& path) override { WebCatalogueShared(path.c_str()); }
  std::string OfferedCatalogue() override { return WebCatalogueOffered() ? OfferedName : ""; }
  void Shutdown() override;

 private:
  void Show();
  void ShowIfPresented() {
    if (presentPending) Show();
  }
  bool TakeEvents();
  bool DeliverPointer(int kind, int domButton, const int32_t* where);
  void RefreshBlink(double nowMs);
  void ReportSpeed() { WebSpeed(IterationsPerSecond(), graphicsPolls, TitleText().c_str()); }

  bool shownCursorPhase = true, shownTextBlinkPhase = true;
  bool shownInGraphics = false;
  bool typingShown = false;
  bool shutDown = false;
  bool presentPending = false;
  bool watching = false;
  int eventsWaiting = 0;  // kept by the page
  int pollsSinceClock = 0;
  double lastYieldMs = 0;
  // Polls that found no key in graphics mode: one a simulation iteration.
  double graphicsPolls = 0;
  RgbaPicture picture;
};

WebBackend theWeb;

void WebBackend::Show() {
  presentPending = false;
  const bool graphics = InGraphicsMode();
  std::string text;
  if (!graphics) {
    const double now = WebNow();
    shownCursorPhase = CursorPhase(WholeMs(now));
    shownTextBlinkPhase = TextBlinkPhase(WholeMs(now));
    text = ShownPageText("\n");
  }
  const ChangedRect changed =
      UpdateRgbaPicture(picture, TextCellWidth, shownCursorPhase, shownTextBlinkPhase);
  if (graphics != shownInGraphics) {
    shownInGraphics = graphics;
    ReportSpeed();
  }
  // A field shows the cursor, which no other screen does.
  const bool typing = !graphics && HardwareCursorShown();
  if (typing != typingShown) {
    typingShown = typing;
    WebTypingWanted(typing);
  }
  WebShow(picture.rgba.data(), picture.width, picture.height, changed.x, changed.y, changed.width,
          changed.height, graphics, graphics ? nullptr : text.c_str());
}

// True when something arrived that ends a wait: a key or a new speed.
bool WebBackend::TakeEvents() {
  bool answered = false;
  // Also where a pointer event leaves its two numbers, hence the alignment.
  alignas(int32_t) char key[64];
  for (;;) {
    const int event = WebTakeEvent(key, int(sizeof key));
    if (event == 0) return answered;
    switch (event & 0xFF) {
      case 1: {
        const WebKey mapped = MapBrowserKey(key, uint8_t(event >> 8));
        if (mapped.kind == WebKeyKind::Key) DeliverKey(mapped.code);
        else if (mapped.kind == WebKeyKind::ExtendedKey) DeliverExtendedKey(mapped.code);
        else if (mapped.kind != WebKeyKind::None) ChangeSpeed(mapped.kind == WebKeyKind::Slower);
        answered |= mapped.kind != WebKeyKind::None;
        break;
      }
      case 2:
      case 3:
        ChangeSpeed(event == 2);
        answered = true;
        break;
      case 4:
        answered |=
            DeliverPointer((event >> 8) & 0xF, (event >> 12) & 0xF, reinterpret_cast<const int32_t*>(key));
        break;
      case 5:  // the page's Record control, stopped: the journal is complete as it stands
        StopRecordingJournal();
        WebJournalStopped();
        break;
      default: break;
    }
  }
}

// As in the window: a cell of the text page, or in graphics mode a pixel of
// the framebuffer and the cell over it; the wheel needs no place.
bool WebBackend::DeliverPointer(int kind, int domButton, const int32_t* where) {
  MouseEvent event;
  if (!MapBrowserPointer(kind, domButton, event.action, event.button)) return false;
  return PlaceMouseOnPicture(event, where[0], where[1], WebPointerScale, WebPointerScale) &&
         DeliverMouse(event);
}

void WebBackend::RefreshBlink(double nowMs) {
  if (InGraphicsMode() || shownInGraphics) return;
  if (CursorPhase(WholeMs(nowMs)) == shownCursorPhase &&
      TextBlinkPhase(WholeMs(nowMs)) == shownTextBlinkPhase)
    return;
  if (ScreenBlinks()) Show();
}

void WebBackend::WaitForInput(int timeoutMs) {
  if (shutDown) return;
  if (!watching) {
    WebWatchEvents(&eventsWaiting);
    watching = true;
  }
  bool answered = eventsWaiting > 0 && TakeEvents();
  if (timeoutMs == 0) {
    if (InGraphicsMode()) ++graphicsPolls;
    if (++pollsSinceClock < PollsPerClockReading) return;
    pollsSinceClock = 0;
    if (WebNow() - lastYieldMs < YieldEveryMs) return;
    // The page reads the count of polls at its pace, not at every poll.
    ReportSpeed();
    ShowIfPresented();
    WebYield();
    lastYieldMs = WebNow();
    if (eventsWaiting > 0) TakeEvents();
    return;
  }
  double now = WebNow();
  const double deadline = now + timeoutMs;
  for (;;) {
    ShowIfPresented();
    RefreshBlink(now);
    if (answered) return;
    if (timeoutMs > 0 && now >= deadline) return;
    double wakeAt = timeoutMs > 0 ? deadline : now + 60'000;
    if (ScreenBlinks()) wakeAt = std::min(wakeAt, double((WholeMs(now) / CursorBlinkMs + 1) * CursorBlinkMs));
    const bool graphics = InGraphicsMode();
    if (graphics) wakeAt = std::min(wakeAt, now + GraphicsWaitMs);
    WebWaitForEvent(std::max(0.0, wakeAt - now));
    lastYieldMs = now = WebNow();
    if (eventsWaiting > 0) answered |= TakeEvents();
    if (graphics) return;
  }
}

void WebBackend::Shutdown() {
  if (shutDown) return;
  // What the program showed last (after "Quit", the closing lines) stays on
  // the page, as the terminal leaves it in the shell.
  Show();
  WebStopTone();
  WebShutdown(InGraphicsMode() ? "" : ShownPageText("\n").c_str());
  shutDown = true;
}

}  // namespace

Backend* OpenWebBackend() { return &theWeb; }
