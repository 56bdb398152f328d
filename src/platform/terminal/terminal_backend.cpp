// The terminal backend: shows the console in a text terminal and turns the
// terminal's input into PC keys. All the drawing and decoding are plain
// functions (terminal_cells.h, key_decoder.h); this file only does the I/O.
#include "platform/terminal/terminal_backend.h"

#include <dlfcn.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "platform/png_module.h"
#include "platform/program_modules.h"
#include "platform/screen_render.h"
#include "platform/status.h"
#include "platform/terminal/held_stderr.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_signals.h"

namespace {

using Clock = std::chrono::steady_clock;

// The bytes of one key's sequence follow each other within a few
// milliseconds; a lone ESC after this long was the Esc key. The margin is for
// a loaded machine or a slow link, still well below what a person notices.
constexpr auto EscapeWait = std::chrono::milliseconds(40);
// A flat-out simulation asks for input on every iteration, far more often than
// anyone types; the terminal is read at most this often then, since a poll of
// it costs more than an iteration.
constexpr auto FlatOutLookInterval = std::chrono::milliseconds(1);
// The bell rings at most a few times a second, however often the program beeps.
constexpr auto BellInterval = std::chrono::milliseconds(250);
constexpr int TextPresentsPerSecond = 60, GraphicsPresentsPerSecond = 30;

class TerminalBackend final : public Backend {
 public:
  bool Open();
  void Present() override { Draw(); }
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override;
  // The words of a graphics screen are shown as characters, legible where
  // the cell-sized dots would not be.
  bool WantsDrawnTexts() const override { return true; }
  void StatusChanged() override { UpdateTitle(); }
  int MaxPresentsPerSecond() const override {
    return InGraphicsMode() ? GraphicsPresentsPerSecond : TextPresentsPerSecond;
  }
  void Shutdown() override;

 private:
  void Draw();
  void DrawTooSmallNotice(std::string& out);
  void ForgetScreen();
  bool HandleSignals();
  bool ReadInput();
  bool Decode(bool timedOut);
  bool DeliverTerminalMouse(MouseEvent event);
  void UpdateTitle();
  void SaveScreenshot();

  bool open = false;
  bool titles = true;
  TerminalLook look;
  FrameBufferLook pictureLook;
  TerminalScreen front, back;
  TerminalWriter writer;
  int columns = 0, rows = 0;
  bool noticeShown = false;
  // The page row left out of a 24-row terminal as last drawn, or -1.
  int omittedRow = -1;
  int cursorShown = -1;  // -1: not known
  std::string pending;   // the beginning of a key whose other bytes are on their way
  Clock::time_point pendingSince;
  // Until when a wait of no time skips the terminal: the last such look found nothing.
  Clock::time_point quietUntil;
  bool inputGone = false;
  Clock::time_point lastBell;
  SaveScreenshotPngEntry savePng = nullptr;  // from the PNG module, once loaded
};

TerminalBackend theTerminal;

void ShutdownAtExit() { theTerminal.Shutdown(); }

bool TerminalBackend::Open() {
  if (open) return true;
  if (!OpenTerminalDevice()) return false;
  TerminalCapabilities caps = QueryTerminalCapabilities(TerminalFd());
  if (!caps.usable) {
    CloseTerminalDevice();
    return false;
  }
  // Only the character type: the program's numbers are written with "." as
  // the decimal point whatever the user's locale.
  std::setlocale(LC_CTYPE, "");
  look = {caps.colourMode, caps.blink, PcPalette, CellCharacterSetOf(nl_langinfo(CODESET))};
  pictureLook.pixelCells = caps.linuxConsole ? PixelCells::HalfBlock : PixelCells::Braille;
  titles = !caps.linuxConsole;
  columns = rows = 0;
  pending.clear();
  inputGone = false;
  InstallTerminalSignals();
  HoldStandardError();
  TakeTerminal();
  ForgetScreen();
  open = true;
  UpdateTitle();
  static bool exitHookSet = false;
  if (!exitHookSet) exitHookSet = std::atexit(ShutdownAtExit) == 0;
  return true;
}

void TerminalBackend::ForgetScreen() {
  ForgetTerminalScreen(front);
  writer = {};
  cursorShown = -1;
  noticeShown = false;
}

void TerminalBackend::DrawTooSmallNotice(std::string& out) {
  if (noticeShown) return;
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  out += "Corvalen needs a terminal of at least 80x24.\r\n";
  out += "This one is " + std::to_string(columns) + "x" + std::to_string(rows) + ": please enlarge it.";
  noticeShown = true;
  ForgetTerminalScreen(front);
  writer = {};
  cursorShown = 0;
}

void TerminalBackend::Draw() {
  if (!open || !TerminalTaken()) return;
  int newColumns = ScreenColumns, newRows = ScreenRows;
  TerminalSize(newColumns, newRows);
  std::string out;
  if (newColumns != columns || newRows != rows) {
    columns = newColumns;
    rows = newRows;
    ResizeTerminalScreen(front, columns, rows);
    ResizeTerminalScreen(back, columns, rows);
    ForgetScreen();
    out += "\x1b[0m\x1b[2J";
  }
  // 80x24, the usual default of terminal emulators, is enough: a text page
  // leaves one row out that shows nothing, and the picture scales.
  if (columns < ScreenColumns || rows < ScreenRows - 1) {
    DrawTooSmallNotice(out);
    WriteToTerminal(out);
    return;
  }
  noticeShown = false;
  bool graphics = InGraphicsMode();
  bool cursorWanted = !graphics && HardwareCursorShown();
  const int cursorRow = std::clamp(CursorScreenRow(), 1, ScreenRows) - 1;
  omittedRow = -1;
  if (graphics) {
    FrameBuffer frame = CurrentFrameBuffer();
    uint16_t xAspect = 1, yAspect = 1;
    GetAspectRatio(xAspect, yAspect);
    pictureLook.pixelAspect = xAspect > 0 && yAspect > 0 ? double(xAspect) / yAspect : 1.0;
    NearestPcColours(FrameBufferPalette(frame), frame.colours, PcPalette, pictureLook.colourMap);
    FrameBufferCells(frame, DrawnTexts(), pictureLook, back);
    ExtendPictureToTheRightEdge(back);
  } else {
    omittedRow = TextPageCells(ShownTextPage(), back, cursorWanted ? cursorRow : -1);
  }
  std::string changes;
  WriteScreenChanges(back, front, look, writer, changes);
  // The cursor is hidden while cells are written, so that it is not seen
  // running over the screen.
  if (!changes.empty() && cursorShown != 0) {
    out += "\x1b[?25l";
    cursorShown = 0;
  }
  out += changes;
  if (cursorWanted) {
    MoveTerminalCursor(std::clamp(CursorScreenColumn(), 1, ScreenColumns) - 1,
                       omittedRow >= 0 && cursorRow > omittedRow ? cursorRow - 1 : cursorRow, writer, out);
    if (cursorShown != 1) out += "\x1b[?25h";
    cursorShown = 1;
  } else if (cursorShown != 0) {
    out += "\x1b[?25l";
    cursorShown = 0;
  }
  WriteToTerminal(out);
}

// True when the program is to end.
bool TerminalBackend::HandleSignals() {
  TerminalSignals signals = TakeTerminalSignals();
  if (signals.suspend) {
    SuspendProcess();
    signals.continued = true;
  }
  if (signals.continued) {
    // The shell may have changed the terminal's modes and screen meanwhile.
    TakeTerminal();
    ForgetScreen();
    WriteToTerminal("\x1b[0m\x1b[2J");
    UpdateTitle();
  }
  if (signals.continued || signals.resized) Draw();
  if (signals.terminate) RequestTermination();
  return signals.terminate;
}

// Pushes the keys decoded so far; true when any key (or speed change) came,
// or a mouse event the program reads. The terminal reports every move of the
// pointer, and those the program does not read must not end its waits.
bool TerminalBackend::Decode(bool timedOut) {
  std::vector<PcKey> keys;
  pending.erase(0, DecodeKeys(pending, timedOut, keys));
  bool answered = false;
  for (const PcKey& key : keys) {
    answered |= !key.isMouse;
    // Ctrl+F11 and Ctrl+F12 set the animation speed; the program never sees them.
    // Ctrl+F5 saves a screenshot, as in the window.
    if (key.isMouse) answered |= DeliverTerminalMouse(key.mouse);
    else if (key.extended && key.code == ScanCtrlF11) ChangeSpeed(true);
    else if (key.extended && key.code == ScanCtrlF12) ChangeSpeed(false);
    else if (key.extended && key.code == ScanCtrlF5) SaveScreenshot();
    else if (key.extended) DeliverExtendedKey(key.code);
    else DeliverKey(key.code);
  }
  return answered;
}

// The terminal's cell is a cell of the text page at the screen's top left, or
// in graphics mode the pixel under it as the picture was last drawn. A cell
// beside the page or the picture, or one on the notice of a terminal too
// small, is nowhere on the console.
bool TerminalBackend::DeliverTerminalMouse(MouseEvent event) {
  if (columns < ScreenColumns || rows < ScreenRows - 1 || noticeShown) return false;
  if (InGraphicsMode()) {
    const FrameBuffer frame = CurrentFrameBuffer();
    int x = 0, y = 0, spanX = 0, spanY = 0;
    if (!FrameBufferPixelOfCell(frame.width, frame.height, pictureLook, columns, rows, event.column - 1,
                                event.row - 1, x, y, spanX, spanY) ||
        !PlaceMouseAtPixel(event, x, y)) {
      return false;
    }
    event.spanX = spanX;
    event.spanY = spanY;
  } else {
    event.row = PageRowOfTerminalRow(event.row - 1, omittedRow) + 1;
    if (event.column > ScreenColumns || event.row > ScreenRows) return false;
  }
  return DeliverMouse(event);
}

bool TerminalBackend::ReadInput() {
  char buffer[1024];
  ssize_t n = read(TerminalFd(), buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    // The terminal hung up: no key can come any more.
    inputGone = true;
    RequestTermination();
    return false;
  }
  pending.append(buffer, size_t(n));
  pendingSince = Clock::now();
  return Decode(false);
}

void TerminalBackend::WaitForInput(int timeoutMs) {
  if (!open) return;
  const Clock::time_point start = Clock::now();
  if (timeoutMs <= 0) {
    // The signals are flags and cost nothing to look at; they are never held back.
    if (start < quietUntil) {
      HandleSignals();
      return;
    }
    quietUntil = start + FlatOutLookInterval;
  }
  const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (HandleSignals()) return;
    Clock::time_point now = Clock::now();
    Clock::time_point wakeAt = deadline;
    if (!pending.empty()) wakeAt = std::min(wakeAt, pendingSince + EscapeWait);
    auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(std::max(wakeAt - now, Clock::duration::zero()));
    pollfd fds[2] = {{inputGone ? -1 : TerminalFd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, int(waitMs.count()));
    bool signalled = ready > 0 && fds[1].revents;
    if (signalled) DrainSignalWakeups();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && ReadInput()) {
      // Keys come in bursts (a paste, a held key): the next look follows at once.
      quietUntil = Clock::time_point();
      return;
    }
    if (inputGone) return;
    now = Clock::now();
    if (!pending.empty() && now >= pendingSince + EscapeWait && Decode(true)) return;
    // A signal at the deadline is still looked at before returning.
    if (now >= deadline && !signalled) return;
  }
}

void TerminalBackend::StartTone(unsigned) {
  Clock::time_point now = Clock::now();
  if (now - lastBell < BellInterval) return;
  lastBell = now;
  WriteToTerminal("\a");
}

void TerminalBackend::UpdateTitle() {
  if (!open || !titles) return;
  WriteToTerminal("\x1b]2;" + TitleText() + "\a");
}

// The screen as the headless backend pictures it (8 dots a cell, the cursor
// and blinking text in their first phase), named as the window's screenshots.
// The PNG module is loaded at the first screenshot; until it loads, each
// Ctrl+F5 tries again, and the title says why it did not.
void TerminalBackend::SaveScreenshot() {
  if (!savePng) {
    std::string error;
    void* module = OpenProgramModule(CORVALEN_PNG_MODULE, error);
    if (module) {
      savePng = reinterpret_cast<SaveScreenshotPngEntry>(dlsym(module, CORVALEN_PNG_MODULE_ENTRY));
      if (!savePng) error = CORVALEN_PNG_MODULE " has no " CORVALEN_PNG_MODULE_ENTRY;
    }
    if (!savePng) {
      ShowNotice("screenshot not saved: " + error);
      return;
    }
  }
  std::string name, error;
  if (savePng(RenderScreen(8), ScreenPixelAspect(8), name, error)) ShowNotice("saved " + name);
  else ShowNotice("screenshot failed: " + error);
}

void TerminalBackend::Shutdown() {
  if (!open) return;
  open = false;
  // The page's rows as plain lines: after "Quit" they are the closing lines,
  // left on the terminal.
  std::string closing = InGraphicsMode() ? std::string() : ShownPageText("\r\n");
  DrainTerminalInput();
  // Written after leaving the alternate screen, so that they stay in the shell's.
  GiveTerminalBack(closing);
  RemoveTerminalSignals();
  CloseTerminalDevice();
  ReleaseStandardError();
}

}  // namespace

Backend* OpenTerminalBackend() { return theTerminal.Open() ? &theTerminal : nullptr; }
