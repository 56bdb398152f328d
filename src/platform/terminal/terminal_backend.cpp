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
#include "platform/flat_out_looks.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/live_animation.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "platform/png_module.h"
#include "platform/program_modules.h"
#include "platform/screen_render.h"
#include "platform/status.h"
#include "platform/terminal/graphics_probe.h"
#include "platform/terminal/held_stderr.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_pictures.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/tmux_pane.h"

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
// How long the terminal's answers to our queries are waited for (while the
// program goes on: it starts as fast without them). A reply begun is held
// back from the key decoder until then, and dropped if it never ends.
constexpr auto ReplyWait = std::chrono::milliseconds(2000);
// The cell grid kept of the terminal: the largest picture shows one dot a
// pixel at this size, and the text page needs far less. A larger terminal
// shows nothing more beyond it, and costs no more memory or output.
constexpr int MaxGridColumns = 320, MaxGridRows = 120;
// The cell size taken when CORVALEN_GRAPHICS asks for images from a terminal
// that does not say its own.
constexpr CellSize AssumedCell{8, 16};

class TerminalBackend final : public Backend {
 public:
  bool Open();
  void Present() override { Draw(); }
  void WaitForInput(int timeoutMs) override;
  void StartTone(unsigned frequencyHz) override;
  // The words of a graphics screen are shown as characters, legible where
  // the cell-sized dots would not be (images show the texts' own pixels).
  bool WantsDrawnTexts() const override { return true; }
  void StatusChanged() override;
  int MaxPresentsPerSecond() const override {
    return InGraphicsMode() ? GraphicsPresentsPerSecond : TextPresentsPerSecond;
  }
  void Shutdown() override;

 private:
  void Draw();
  bool DrawImage(std::string& out);
  void TakeImageAway(std::string& out);
  ImageProtocol ChosenProtocol();
  bool PaneKnown();
  CellSize CurrentCellSize() const;
  void AskTerminal(const std::string& queries);
  void Write(std::string bytes) { QueueOutput(std::move(bytes), OutputKind::Control); }
  // Inside tmux, what is for the terminal that shows the images goes
  // through tmux's passthrough.
  std::string ForOuterTerminal(std::string bytes) const {
    if (throughTmux && !bytes.empty()) return TmuxPassthrough(bytes);
    return bytes;
  }
  void ClearForCells(std::string& out);
  void DrawTooSmallNotice(std::string& out);
  void ForgetScreen();
  bool HandleSignals();
  bool ReadInput();
  bool Decode(bool timedOut);
  bool DeliverTerminalMouse(MouseEvent event);
  void UpdateTitle();
  void ShowImageStatus();
  void SaveScreenshot();
  void ToggleAnimation();
  bool LoadPngModule(std::string& error, bool& damaged);

  bool open = false;
  bool titles = true;
  TerminalLook look;
  FrameBufferLook pictureLook;
  TerminalScreen front, back;
  // The framebuffer's cells when a row is kept below them for the state line.
  TerminalScreen pictureCells;
  // The rows the picture of dots may fill: all of them, or all but one for
  // the state line below it.
  int pictureRows = 0;
  // What the state line's row says beside an image ("" when nothing, or no
  // image is up).
  std::string imageStatusShown;
  // What each row shows beyond the grid on a terminal wider than it.
  std::vector<uint8_t> beyond;
  TerminalWriter writer;
  int columns = 0, rows = 0;
  bool noticeShown = false;
  // The page row left out of a 24-row terminal as last drawn, or -1.
  int omittedRow = -1;
  int cursorShown = -1;  // -1: not known
  std::string pending;   // the beginning of a key whose other bytes are on their way
  Clock::time_point pendingSince;
  // When a wait of no time looks at the terminal: at most once a millisecond.
  FlatOutLooks looks;
  bool inputGone = false;
  Clock::time_point lastBell;
  SaveScreenshotPngEntry savePng = nullptr;  // from the PNG module, once loaded
  const AnimationCalls* animationCalls = nullptr;
  // Pixels of the terminal's own: what CORVALEN_GRAPHICS asks for, what the
  // terminal answered, and the image on show.
  GraphicsWish wish = GraphicsWish::Ask;
  bool imagesPossible = false;  // not the Linux console, not tmux without passthrough
  bool throughTmux = false;
  // Inside tmux: the pane's top left on the terminal outside, asked of tmux
  // when an image is first wanted and again after each resize.
  bool paneAsked = false, paneKnown = false;
  int paneColumn = 0, paneRow = 0;
  TerminalReplies replies;
  bool awaitingReplies = false;
  Clock::time_point repliesDueBy;
  bool replyHeld = false;  // pending begins with a reply whose rest is on its way
  // tmux drops what is passed through while the pane waits to be drawn (as a
  // pane does when it has just been made): unanswered, the queries go again.
  int queriesAgain = 0;
  ImageScreen images;
  // A frame was due while the last was still being written: drawn once that is out.
  bool frameOwed = false;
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
  wish = GraphicsWishOf(std::getenv("CORVALEN_GRAPHICS"));
  pictureLook.pixelCells =
      caps.linuxConsole || wish == GraphicsWish::HalfBlock ? PixelCells::HalfBlock : PixelCells::Braille;
  if (wish == GraphicsWish::Braille) pictureLook.pixelCells = PixelCells::Braille;
  titles = !caps.linuxConsole;
  throughTmux = std::getenv("TMUX") != nullptr;
  paneAsked = false;
  imagesPossible = !caps.linuxConsole;
  replies = {};
  queriesAgain = 2;
  images = {};
  frameOwed = false;
  replyHeld = false;
  columns = rows = 0;
  pending.clear();
  inputGone = false;
  InstallTerminalSignals();
  HoldStandardError();
  TakeTerminal();
  ForgetScreen();
  open = true;
  UpdateTitle();
  if (wish == GraphicsWish::Ask && imagesPossible) AskTerminal(GraphicsQueries(throughTmux));
  static bool exitHookSet = false;
  if (!exitHookSet) exitHookSet = std::atexit(ShutdownAtExit) == 0;
  return true;
}

void TerminalBackend::ForgetScreen() {
  ForgetTerminalScreen(front);
  beyond.clear();
  writer = {};
  cursorShown = -1;
  noticeShown = false;
  imageStatusShown.clear();
  RemoveImage(images);
}

void TerminalBackend::AskTerminal(const std::string& queries) {
  Write(queries);
  awaitingReplies = true;
  repliesDueBy = Clock::now() + ReplyWait;
}

ImageProtocol TerminalBackend::ChosenProtocol() {
  // clang-format off
  switch (wish) {
    case GraphicsWish::Sixel: return ImageProtocol::Sixel;
    case GraphicsWish::Kitty: return ImageProtocol::Kitty;
    case GraphicsWish::Braille: case GraphicsWish::HalfBlock: return ImageProtocol::None;
    case GraphicsWish::Ask: break;
  }
  // clang-format on
  // Kitty's protocol updates a rectangle and compresses it; where both are
  // there it costs the link less.
  if (!imagesPossible || !CurrentCellSize().Known() || !(replies.kitty || replies.sixel))
    return ImageProtocol::None;
  // An image that cannot be put over the pane would cover others' panes.
  if (throughTmux && !PaneKnown()) return ImageProtocol::None;
  return replies.kitty ? ImageProtocol::Kitty : ImageProtocol::Sixel;
}

bool TerminalBackend::PaneKnown() {
  if (!throughTmux) return true;
  if (!paneAsked) {
    paneAsked = true;
    paneKnown = AskTmuxPanePlace(paneColumn, paneRow);
  }
  return paneKnown;
}

CellSize TerminalBackend::CurrentCellSize() const {
  int pixelWidth = 0, pixelHeight = 0;
  TerminalPixelSize(pixelWidth, pixelHeight);
  CellSize cell = CellSizeOf(replies, columns, rows, pixelWidth, pixelHeight);
  if (!cell.Known() && wish != GraphicsWish::Ask) cell = AssumedCell;
  return cell;
}

// The framebuffer as an image over the 80x25 cells (80x24 on a terminal of
// 24 rows); false when this terminal shows none, and cells are drawn instead.
bool TerminalBackend::DrawImage(std::string& out) {
  const ImageProtocol protocol = ChosenProtocol();
  if (protocol == ImageProtocol::None) return false;
  PictureLayout layout = LayOutPicture(CurrentCellSize(), rows, protocol);
  // Asked for by name, an image goes where tmux is taken to put the pane
  // when tmux does not say.
  if (PaneKnown()) {
    layout.originColumn = throughTmux ? paneColumn : 0;
    layout.originRow = throughTmux ? paneRow : 0;
  }
  if (!images.onTerminal) {
    // Whatever cells were there (the text page, a picture of dots) go, and
    // come back whole afterwards.
    ForgetScreen();
    // Black where the image does not reach, as around the window's picture.
    out += "\x1b[0;40m\x1b[2J\x1b[0m";
    if (cursorShown != 0) out += "\x1b[?25l";
    cursorShown = 0;
    std::string preamble = "\x1b\\";
    preamble += EndSynchronizedFrame;
    // A kitty transmission cut short (a crash mid-frame) is ended before the
    // image is deleted, so that the terminal waits for no more of it.
    if (protocol == ImageProtocol::Kitty) {
      preamble += EndKittyTransmission;
      preamble += KittyDelete(KittyImageId);
    }
    SetLeavePreamble(ForOuterTerminal(preamble));
  }
  std::string closing;
  std::string frame = ImageFrame(CurrentFrameBuffer(), layout, protocol, images, closing);
  frame = ForOuterTerminal(std::move(frame));
  closing = ForOuterTerminal(std::move(closing));
  if (!out.empty()) Write(std::move(out));
  out.clear();
  QueueOutput(std::move(frame), OutputKind::Image, std::move(closing));
  return true;
}

// The image goes, the screen is cleared, and the cells come back whole.
void TerminalBackend::ClearForCells(std::string& out) {
  out += ForOuterTerminal(RemoveImage(images));
  out += "\x1b[0m\x1b[2J";
  ForgetScreen();
}

// Leaving the image for cells.
void TerminalBackend::TakeImageAway(std::string& out) {
  if (images.onTerminal) ClearForCells(out);
}

void TerminalBackend::DrawTooSmallNotice(std::string& out) {
  if (noticeShown) return;
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  out += "Corvalen needs a terminal of at least 80x24.\r\n";
  out += "This one is " + std::to_string(columns) + "x" + std::to_string(rows) + ": please enlarge it.";
  noticeShown = true;
  ForgetTerminalScreen(front);
  beyond.clear();
  writer = {};
  cursorShown = 0;
}

void TerminalBackend::Draw() {
  if (!open || !TerminalTaken()) return;
  int newColumns = ScreenColumns, newRows = ScreenRows;
  TerminalSize(newColumns, newRows);
  std::string out;
  if (newColumns != columns || newRows != rows) {
    // What was made for the old size is of no use any more.
    DropUnwrittenFrames();
    frameOwed = false;
    columns = newColumns;
    rows = newRows;
    ResizeTerminalScreen(front, std::min(columns, MaxGridColumns), std::min(rows, MaxGridRows));
    ResizeTerminalScreen(back, std::min(columns, MaxGridColumns), std::min(rows, MaxGridRows));
    ClearForCells(out);
    // A new size may come with a new font, and inside tmux a new place:
    // both are asked again.
    paneAsked = false;
    if (wish == GraphicsWish::Ask && imagesPossible && (replies.sixel || replies.kitty))
      AskTerminal(CellSizeQueries(throughTmux));
  } else if (FramePending()) {
    // The terminal has not taken the last frame yet (a slow link): this one
    // is skipped rather than queued behind it, and drawn once that is out.
    frameOwed = true;
    return;
  }
  frameOwed = false;
  // 80x24, the usual default of terminal emulators, is enough: a text page
  // leaves one row out that shows nothing, and the picture scales.
  if (columns < ScreenColumns || rows < ScreenRows - 1) {
    DrawTooSmallNotice(out);
    Write(std::move(out));
    return;
  }
  noticeShown = false;
  bool graphics = InGraphicsMode();
  if (graphics && DrawImage(out)) {
    ShowImageStatus();
    return;
  }
  TakeImageAway(out);
  bool cursorWanted = !graphics && HardwareCursorShown();
  const int cursorRow = std::clamp(CursorScreenRow(), 1, ScreenRows) - 1;
  omittedRow = -1;
  // A terminal taller than the page keeps a row below it for the state line;
  // at 80x25 and 80x24 the title alone says it.
  const bool statusRow = back.rows > ScreenRows;
  pictureRows = PictureRowsOfScreen(back.rows);
  int statusAt = ScreenRows;
  if (graphics) {
    FrameBuffer frame = CurrentFrameBuffer();
    uint16_t xAspect = 1, yAspect = 1;
    GetAspectRatio(xAspect, yAspect);
    pictureLook.pixelAspect = xAspect > 0 && yAspect > 0 ? double(xAspect) / yAspect : 1.0;
    NearestPcColours(FrameBufferPalette(frame), frame.colours, PcPalette, pictureLook.colourMap);
    if (pictureCells.columns != back.columns || pictureCells.rows != pictureRows)
      ResizeTerminalScreen(pictureCells, back.columns, pictureRows);
    FrameBufferCells(frame, DrawnTexts(), pictureLook, pictureCells);
    ExtendPictureToTheRightEdge(pictureCells);
    std::fill(back.cells.begin(), back.cells.end(), TerminalCell{});
    std::copy(pictureCells.cells.begin(), pictureCells.cells.end(), back.cells.begin());
    // Right below the picture, which the terminal's width may end above the
    // last rows.
    statusAt = 0;
    while (statusAt < pictureRows && !(pictureCells.At(0, statusAt) == TerminalCell{})) ++statusAt;
  } else {
    omittedRow = TextPageCells(ShownTextPage(), back, cursorWanted ? cursorRow : -1);
  }
  if (statusRow) StatusCells(StatusLine(), back, statusAt);
  std::string changes;
  WriteScreenChanges(back, front, look, writer, changes);
  WriteBeyondTheGrid(back, columns, beyond, look, writer, changes);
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
  QueueOutput(std::move(out), OutputKind::Cells);
}

// True when the program is to end.
bool TerminalBackend::HandleSignals() {
  TerminalSignals signals = TakeTerminalSignals();
  if (signals.suspend) {
    // The shell gets the terminal without the picture, and after all that
    // was on its way.
    DropUnwrittenFrames();
    Write(ForOuterTerminal(RemoveImage(images)));
    FinishOutput();
    SuspendProcess();
    signals.continued = true;
  }
  if (signals.continued) {
    // The shell may have changed the terminal's modes and screen meanwhile,
    // and tmux the pane's place.
    paneAsked = false;
    TakeTerminal();
    ForgetScreen();
    Write("\x1b[0m\x1b[2J");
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
  // The terminal's answers are taken out first: none of them is ever a key.
  const TerminalReplies before = replies;
  const size_t held = TakeTerminalReplies(pending, awaitingReplies, replies);
  if (replies.attributesCame) awaitingReplies = false;
  const size_t keyBytes = std::min(held, pending.size());
  const size_t used = DecodeKeys(std::string_view(pending).substr(0, keyBytes), timedOut, keys);
  pending.erase(0, used);
  replyHeld = held != std::string::npos && used == keyBytes && !pending.empty();
  // An answer that changes how the picture is drawn draws it again.
  if (replies.sixel != before.sixel || replies.kitty != before.kitty ||
      replies.cell.width != before.cell.width || replies.cell.height != before.cell.height ||
      replies.areaWidth != before.areaWidth || replies.areaHeight != before.areaHeight) {
    if (InGraphicsMode()) Draw();
  }
  bool answered = false;
  for (const PcKey& key : keys) {
    answered |= !key.isMouse;
    // Ctrl+F11 and Ctrl+F12 set the animation speed; the program never sees them.
    // Ctrl+F5 saves a screenshot, as in the window, and Ctrl+Alt+F5 (or
    // Ctrl+Shift+F5) starts and stops an animation.
    if (key.isMouse) answered |= DeliverTerminalMouse(key.mouse);
    else if (key.extended &&
             ((key.code == ScanAltF5 && key.ctrlAlt) || (key.code == ScanCtrlF5 && key.ctrlShift)))
      ToggleAnimation();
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
    const bool onPicture =
        images.onTerminal
            ? ImagePixelOfCell(images.layout, frame.width, frame.height, event.column - 1, event.row - 1, x,
                               y, spanX, spanY)
            : FrameBufferPixelOfCell(frame.width, frame.height, pictureLook, back.columns, pictureRows,
                                     event.column - 1, event.row - 1, x, y, spanX, spanY);
    if (!onPicture || !PlaceMouseAtPixel(event, x, y)) return false;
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
  if (timeoutMs <= 0 && !(ClockReadingDue(looks) && LookDue(looks, Clock::now(), FlatOutLookInterval))) {
    // The signals are flags and cost nothing to look at; they are never held back.
    HandleSignals();
    return;
  }
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (HandleSignals()) return;
    Clock::time_point now = Clock::now();
    if (awaitingReplies && now >= repliesDueBy) {
      // Whatever did not answer by now is taken to have nothing to say, and
      // a reply begun and never ended is dropped rather than typed.
      awaitingReplies = false;
      if (replyHeld) pending.clear();
      replyHeld = false;
      if (throughTmux && !replies.attributesCame && wish == GraphicsWish::Ask && imagesPossible &&
          queriesAgain > 0) {
        --queriesAgain;
        AskTerminal(GraphicsQueries(throughTmux));
      }
    }
    Clock::time_point wakeAt = deadline;
    if (!pending.empty() && !replyHeld) wakeAt = std::min(wakeAt, pendingSince + EscapeWait);
    if (awaitingReplies) wakeAt = std::min(wakeAt, repliesDueBy);
    auto waitMs =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(wakeAt - now, Clock::duration::zero()));
    const short events = short(POLLIN | (OutputPending() ? POLLOUT : 0));
    pollfd fds[2] = {{inputGone ? -1 : TerminalFd(), events, 0}, {SignalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, int(waitMs.count()));
    bool signalled = ready > 0 && fds[1].revents;
    if (signalled) DrainSignalWakeups();
    if (ready > 0 && (fds[0].revents & POLLOUT)) {
      FlushOutput();
      if (frameOwed && !FramePending()) Draw();
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && ReadInput()) {
      // Keys come in bursts (a paste, a held key): the next look follows at once.
      LookAgainSoon(looks);
      return;
    }
    if (inputGone) return;
    now = Clock::now();
    if (!pending.empty() && !replyHeld && now >= pendingSince + EscapeWait && Decode(true)) return;
    // A signal at the deadline is still looked at before returning.
    if (now >= deadline && !signalled) return;
  }
}

void TerminalBackend::StartTone(unsigned) {
  Clock::time_point now = Clock::now();
  if (now - lastBell < BellInterval) return;
  lastBell = now;
  Write("\a");
}

void TerminalBackend::StatusChanged() {
  UpdateTitle();
  if (!open || !TerminalTaken()) return;
  if (images.onTerminal) ShowImageStatus();
  else Draw();
}

// Beside an image the cells are not kept: the row below the image's 25 is
// written as it changes.
void TerminalBackend::ShowImageStatus() {
  if (rows <= ScreenRows) return;
  std::string line = StatusLine();
  if (line == imageStatusShown) return;
  imageStatusShown = line;
  line.resize(std::min(line.size(), size_t(std::max(columns - 1, 0))));
  Write("\x1b[" + std::to_string(ScreenRows + 1) + ";1H\x1b[0m" + line + "\x1b[K");
  writer = {};
}

void TerminalBackend::UpdateTitle() {
  if (!open || !titles) return;
  Write("\x1b]2;" + TitleText() + "\a");
}

// The screen as the headless backend pictures it (8 dots a cell, the cursor
// and blinking text in their first phase), named as the window's screenshots.
// The PNG module is loaded at the first screenshot; until it loads, each
// Ctrl+F5 tries again, and the title says why it did not.
bool TerminalBackend::LoadPngModule(std::string& error, bool& damaged) {
  if (savePng && animationCalls) return true;
  void* module = OpenProgramModule(CORVALEN_PNG_MODULE, error, damaged);
  if (!module) return false;
  savePng = reinterpret_cast<SaveScreenshotPngEntry>(dlsym(module, CORVALEN_PNG_MODULE_ENTRY));
  const auto calls = reinterpret_cast<AnimationCallsEntry>(dlsym(module, CORVALEN_ANIMATION_ENTRY));
  animationCalls = calls ? calls() : nullptr;
  if (!savePng || !animationCalls) error = CORVALEN_PNG_MODULE " lacks an entry";
  return savePng && animationCalls;
}

void TerminalBackend::SaveScreenshot() {
  std::string error;
  bool damaged = false;
  if (!LoadPngModule(error, damaged)) {
    ShowNotice(damaged ? "no screenshot: the PNG module is damaged" : "screenshot not saved: " + error);
    return;
  }
  std::string name;
  if (savePng(RenderScreen(8), ScreenPixelAspect(8), name, error)) ShowNotice("saved " + name);
  else ShowNotice("screenshot failed: " + error);
}

// The animation's writer is the PNG module's, loaded as for a screenshot.
void TerminalBackend::ToggleAnimation() {
  std::string error;
  bool damaged = false;
  if (!LoadPngModule(error, damaged)) {
    ShowNotice(damaged ? "no animation: the PNG module is damaged" : "no animation: " + error);
    return;
  }
  ToggleLiveAnimation(*animationCalls);
}

void TerminalBackend::Shutdown() {
  if (!open) return;
  StopLiveAnimation();
  open = false;
  // The page's rows as plain lines: after "Quit" they are the closing lines,
  // left on the terminal, at the top of a cleared screen as the program leaves
  // its own. Where the shell's cursor was is no place for them: a terminal
  // resized while the program ran (enlarged from too small a size, say) may
  // have moved it and kept rows of the program's screen in the shell's.
  std::string closing = InGraphicsMode() ? std::string() : "\x1b[H\x1b[2J" + ShownPageText("\r\n");
  DropUnwrittenFrames();
  Write(ForOuterTerminal(RemoveImage(images)));
  FinishOutput();
  DrainTerminalInput();
  // Written after leaving the alternate screen, so that they stay in the shell's.
  GiveTerminalBack(closing);
  RemoveTerminalSignals();
  CloseTerminalDevice();
  ReleaseStandardError();
}

}  // namespace

bool TerminalAvailable() { return TerminalDeviceAvailable(); }

Backend* OpenTerminalBackend() { return theTerminal.Open() ? &theTerminal : nullptr; }
