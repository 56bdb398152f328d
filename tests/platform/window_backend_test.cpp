// The window on SDL's dummy video driver: what it shows of the text page and
// the framebuffer, read back from its renderer, and what its events do.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/palette.h"
#include "platform/picture_fit.h"
#include "platform/status.h"
#include "platform/window/window_layout.h"

namespace {

constexpr int WindowWidth = 1280, WindowHeight = 960;

// Colours as 0xRRGGBB, so that a difference prints readably.
uint32_t Packed(const Rgb& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

uint32_t PixelAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.rgb.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 3;
  return Packed({p[0], p[1], p[2]});
}

// The window pixel at the middle of where a source pixel of a width x height
// grid lands, when the grid fills the whole picture.
uint32_t ShownAt(const RgbImage& picture, int width, int height, int sourceX, int sourceY) {
  const int x = int((sourceX + 0.5) * picture.width / width);
  const int y = int((sourceY + 0.5) * picture.height / height);
  return PixelAt(picture, x, y);
}

// The PC colour (0-15) nearest to a shown colour: where the picture is
// smoothed, a dot's colour is blended with its neighbours'.
int NearestPcColour(uint32_t shown) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = long(shown >> 16) - PcPalette[i].r, dg = long((shown >> 8) & 0xFF) - PcPalette[i].g,
               db = long(shown & 0xFF) - PcPalette[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  return best;
}

// A cell's dot (0-8 across, 0-15 down) in the window's 720x400 text picture.
uint32_t ShownDot(const RgbImage& picture, int column, int row, int dotX, int dotY) {
  return ShownAt(picture, 720, 400, (column - 1) * 9 + dotX, (row - 1) * 16 + dotY);
}

void PutCell(int column, int row, uint8_t code, uint8_t attribute) {
  uint8_t* cell = TextPage() + ((row - 1) * ScreenColumns + (column - 1)) * 2;
  cell[0] = code;
  cell[1] = attribute;
}

// A glyph row with all eight dots set, of a code outside 192-223 (or -1).
int FullRowOf(uint8_t code) {
  for (int y = 0; y < 16; ++y)
    if (Font8x16[code][y] == 0xFF) return y;
  return -1;
}

struct Terminated {};

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Open({}); }
  void Open(const HeadlessOptions& options, int width = WindowWidth, int height = WindowHeight) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (window) window->Shutdown();
    HeadlessStart(options);
    window = OpenWindowBackendForTesting(width, height);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SetBackend(window);
  }
  void TearDown() override {
    if (window) window->Shutdown();
    HeadlessStart();
  }
  void PushKeyEvent(SDL_Keycode key, uint16_t modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  // Pictures of the next `ms` milliseconds: whether the dot was seen in each colour.
  void WatchDot(int column, int row, int dotX, int dotY, int ms, const Rgb& onColour, bool& seenOn,
                bool& seenOff) {
    seenOn = seenOff = false;
    for (int waited = 0; waited < ms; waited += 50) {
      window->WaitForInput(50);
      const uint32_t dot = ShownDot(ReadWindowPicture(), column, row, dotX, dotY);
      (dot == Packed(onColour) ? seenOn : seenOff) = true;
    }
  }
  // VGA's 640x480 on the window.
  void EnterVgaMode() {
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
    SetGraphMode(VgaHiMode);
  }
  Backend* window = nullptr;
};

TEST_F(WindowBackendTest, TextPageFillsThe4To3PictureInNineDotCells) {
  PutCell(1, 1, 219, 0x1E);  // full block, yellow on blue
  PutCell(2, 1, ' ', 0x40);  // red background
  PutCell(80, 25, 'X', 0x2F);
  SetCursorShape(0x20, 0);
  window->Present();
  const RgbImage picture = ReadWindowPicture();
  ASSERT_EQ(picture.width, WindowWidth);
  ASSERT_EQ(picture.height, WindowHeight);
  EXPECT_EQ(ShownDot(picture, 1, 1, 4, 8), Packed(PcPalette[Yellow]));
  EXPECT_EQ(NearestPcColour(ShownDot(picture, 1, 1, 8, 8)), Yellow);  // block: ninth dot repeats the eighth
  EXPECT_EQ(ShownDot(picture, 2, 1, 4, 8), Packed(PcPalette[Red]));
  EXPECT_EQ(ShownDot(picture, 3, 1, 4, 8), Packed(PcPalette[Black]));
  // The bottom-right cell ends at the picture's corner: 80 cells of 9 dots.
  EXPECT_EQ(PixelAt(picture, WindowWidth - 1, WindowHeight - 1), Packed(PcPalette[Green]));
}

TEST_F(WindowBackendTest, NinthDotJoinsLineDrawingCodesOnly) {
  const int lineRow = FullRowOf(196);  // the horizontal line
  ASSERT_GE(lineRow, 0);
  for (int column = 1; column <= 3; ++column) PutCell(column, 3, 196, 0x0F);
  window->Present();
  RgbImage picture = ReadWindowPicture();
  const int rowY = int((2 * 16 + lineRow + 0.5) * WindowHeight / 400);
  for (int x = 0; x < 3 * 9 * WindowWidth / 720; ++x)
    ASSERT_GE(PixelAt(picture, x, rowY) & 0xFF, 0x80u) << "x " << x;  // smoothed down, never broken

  int other = -1;
  for (int code = 1; code < 256 && other < 0; ++code)
    if ((code < 192 || code > 223) && FullRowOf(uint8_t(code)) >= 0) other = code;
  if (other < 0) GTEST_SKIP() << "no glyph outside 192-223 fills a whole row in this font";
  for (int column = 1; column <= 3; ++column) PutCell(column, 3, uint8_t(other), 0x0F);
  window->Present();
  picture = ReadWindowPicture();
  // The gap between two lit dots is smoothed into grey, still the darker.
  const uint32_t lit = ShownDot(picture, 1, 3, 7, FullRowOf(uint8_t(other)));
  const uint32_t gap = ShownDot(picture, 1, 3, 8, FullRowOf(uint8_t(other)));
  EXPECT_EQ(NearestPcColour(lit), White) << other;
  EXPECT_LT(gap & 0xFF, 0x80) << other;
}

TEST_F(WindowBackendTest, ShownCursorBlinksAsAnUnderlineAndHiddenOneNeverShows) {
  GotoXY(5, 5);
  window->Present();
  bool seenOn = false, seenOff = false;
  WatchDot(5, 5, 4, 15, 800, PcPalette[LightGrey], seenOn, seenOff);
  EXPECT_TRUE(seenOn);
  EXPECT_TRUE(seenOff);
  // Above the underline the cell stays blank.
  EXPECT_EQ(ShownDot(ReadWindowPicture(), 5, 5, 4, 8), Packed(PcPalette[Black]));

  SetCursorShape(0x20, 0);
  window->Present();
  WatchDot(5, 5, 4, 15, 600, PcPalette[LightGrey], seenOn, seenOff);
  EXPECT_FALSE(seenOn);
}

TEST_F(WindowBackendTest, BlinkBitBlinksTheForeground) {
  SetCursorShape(0x20, 0);
  PutCell(10, 10, 219, 0x80 | 0x1E);  // blinking yellow block on blue
  PutCell(11, 10, 219, 0x1E);
  window->Present();
  bool seenOn = false, seenOff = false;
  WatchDot(10, 10, 4, 8, 1300, PcPalette[Yellow], seenOn, seenOff);
  EXPECT_TRUE(seenOn);
  EXPECT_TRUE(seenOff);
  WatchDot(11, 10, 4, 8, 600, PcPalette[Yellow], seenOn, seenOff);
  EXPECT_FALSE(seenOff);
}

TEST_F(WindowBackendTest, VgaFramebufferShowsAtTwiceItsSizeInThePcColours) {
  EnterVgaMode();
  SetFillStyle(SolidFill, LightCyan);
  Bar(0, 0, 319, 239);
  PutPixel(639, 479, Yellow);
  PutPixel(320, 240, Magenta);
  window->Present();
  const RgbImage picture = ReadWindowPicture();
  struct Dot {
    int x, y;
    Rgb colour;
  } dots[] = {{0, 0, PcPalette[LightCyan]},  {319, 239, PcPalette[LightCyan]}, {320, 239, PcPalette[Black]},
              {639, 479, PcPalette[Yellow]}, {320, 240, PcPalette[Magenta]},   {321, 240, PcPalette[Black]}};
  for (const Dot& dot : dots)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(PixelAt(picture, 2 * dot.x + dx, 2 * dot.y + dy), Packed(dot.colour))
            << dot.x << "," << dot.y;
  CloseGraph();
}

// Full HD fills its height, 1440x1080 between bars; with integer scaling it
// keeps 1280x960, every dot a sharp 2x2 block, as before.
TEST_F(WindowBackendTest, FullHdFillsItsHeightUnlessIntegerScalingKeepsWholeMultiples) {
  for (const bool integer : {false, true}) {
    SCOPED_TRACE(integer ? "integer scaling" : "filling");
    SetIntegerScaling(integer);
    Open({}, 1920, 1080);
    EnterVgaMode();
    SetFillStyle(SolidFill, LightCyan);
    Bar(0, 0, 639, 479);
    PutPixel(320, 240, Magenta);
    window->Present();
    const RgbImage picture = ReadWindowPicture();
    const PictureRect fit = integer ? PictureRect{320, 60, 1280, 960} : PictureRect{240, 0, 1440, 1080};
    EXPECT_EQ(PixelAt(picture, fit.x - 1, 540), Packed(PcPalette[Black]));
    EXPECT_EQ(PixelAt(picture, fit.x, fit.y), Packed(PcPalette[LightCyan]));
    EXPECT_EQ(PixelAt(picture, fit.x + fit.width - 1, fit.y + fit.height - 1), Packed(PcPalette[LightCyan]));
    EXPECT_EQ(PixelAt(picture, fit.x + fit.width, 540), Packed(PcPalette[Black]));
    if (integer) {
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          EXPECT_EQ(PixelAt(picture, 320 + 640 + dx, 60 + 480 + dy), Packed(PcPalette[Magenta]));
      EXPECT_EQ(PixelAt(picture, 320 + 642, 60 + 480), Packed(PcPalette[LightCyan]));
    }
    CloseGraph();
  }
  SetIntegerScaling(false);
}

TEST_F(WindowBackendTest, CgaFramebufferIsStretchedToThePictureInPaletteZero) {
  HeadlessOptions cga;
  cga.cga = true;
  Open(cga);
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  ASSERT_EQ(driver, CgaDriver);
  SetGraphMode(CgaC0Mode);
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 159, 99);
  SetFillStyle(SolidFill, 3);
  Bar(160, 100, 319, 199);
  window->Present();
  const RgbImage picture = ReadWindowPicture();
  EXPECT_EQ(ShownAt(picture, 320, 200, 80, 50), Packed(CgaPalette0[2]));
  EXPECT_EQ(ShownAt(picture, 320, 200, 240, 150), Packed(CgaPalette0[3]));
  EXPECT_EQ(ShownAt(picture, 320, 200, 240, 50), Packed(CgaPalette0[0]));
  EXPECT_EQ(PixelAt(picture, WindowWidth - 1, WindowHeight - 1), Packed(CgaPalette0[3]));
  CloseGraph();
}

TEST_F(WindowBackendTest, WideWindowLetterboxesThePicture) {
  Open({}, 1600, 960);
  PutCell(1, 1, 219, 0x0C);
  SetCursorShape(0x20, 0);
  window->Present();
  const RgbImage picture = ReadWindowPicture();
  ASSERT_EQ(picture.width, 1600);
  EXPECT_EQ(PixelAt(picture, 159, 10), Packed(PcPalette[Black]));  // the bar left of the picture
  EXPECT_EQ(PixelAt(picture, 161, 10), Packed(PcPalette[LightRed]));
}

// How much of a source dot one window pixel at least shows, along one axis
// scaled from `source` to `target` lines: enlarged, the pixel nearest its
// centre takes half of it or more; shrunk, the pixel it falls in takes its
// share of that pixel's area, or half of that where it straddles two.
double LeastShare(int source, int target) { return target >= source ? 0.5 : 0.5 * target / source; }

int Brightness(uint32_t c) { return int(c >> 16) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

// Every dot of the source picture brighter than the black around it is seen in
// the window's picture: some pixel where the dot lands is brighter by at least
// the dot's least share in either direction (less a margin for rounding). A
// dot dropped by the scaling adds nothing, and fails with its place.
void ExpectEveryDotShown(const RgbImage& source, const RgbImage& window, const PictureRect& fit,
                         const std::string& label) {
  const double share = 0.9 * LeastShare(source.width, fit.width) * LeastShare(source.height, fit.height);
  auto footprint = [](int at, int from, int to, int& first, int& end) {
    first = int(int64_t(at) * to / from);
    end = std::max(first + 1, int((int64_t(at + 1) * to + from - 1) / from));
  };
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const int dot = Brightness(PixelAt(source, x, y));
      if (dot == 0) continue;
      int firstX = 0, endX = 0, firstY = 0, endY = 0;
      footprint(x, source.width, fit.width, firstX, endX);
      footprint(y, source.height, fit.height, firstY, endY);
      int best = 0;
      for (int wy = firstY; wy < endY; ++wy)
        for (int wx = firstX; wx < endX; ++wx)
          best = std::max(best, Brightness(PixelAt(window, fit.x + wx, fit.y + wy)));
      ASSERT_GE(best, dot * share) << label << ": source dot " << x << "," << y << " lost";
    }
}

// The text the title screen shows, with the letters whose one-dot strokes
// vanish first when a picture is shrunk or enlarged by a fraction.
constexpr const char* TitleTexts[] = {"Corvalen developers", "8.64000000000000E+0004", "Simulate  Quit",
                                      "il|!1.,;:'"};

// The title's texts on the text page, and the same drawn into the
// framebuffer as the simulation's panel and Name mode draw theirs, at the
// sizes of common screens and windows, full screen on a laptop and on full HD
// included, and in windows smaller than the picture.
TEST_F(WindowBackendTest, EveryGlyphStrokeShowsAtEveryWindowSize) {
  struct Size {
    int width, height;
    int cellWidth;  // the page's cell width in such a window
  } sizes[] = {{1366, 768, 9}, {1024, 768, 9}, {1000, 700, 9}, {800, 600, 9}, {1920, 1080, 9},
               {1280, 960, 9}, {640, 480, 8},  {700, 525, 8},  {480, 360, 8}, {320, 240, 8}};
  for (const Size& size : sizes) {
    const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
    const PictureRect fit = FitPicture(size.width, size.height);
    Open({}, size.width, size.height);
    SetCursorShape(0x20, 0);
    int row = 3;
    for (const char* text : TitleTexts) {
      for (int i = 0; text[i]; ++i) PutCell(10 + i, row, uint8_t(text[i]), 0x0F);
      row += 2;
    }
    window->Present();
    ASSERT_EQ(ReadWindowPicture().width, size.width) << label;
    ExpectEveryDotShown(RenderTextPage(size.cellWidth, false, true), ReadWindowPicture(), fit,
                        label + " text");

    EnterVgaMode();
    SetColor(White);
    int y = 10;
    for (const char* text : TitleTexts) {
      OutTextXY(500, y, text);
      y += 12;
    }
    window->Present();
    ExpectEveryDotShown(RenderFrameBuffer(), ReadWindowPicture(), fit, label + " graphics");
    CloseGraph();
  }
}

TEST_F(WindowBackendTest, TitleNamesTheProgramTheSpeedAPauseAndALongLoad) {
  EXPECT_EQ(WindowTitle(), "Corvalen");
  EnterVgaMode();
  EXPECT_EQ(WindowTitle(), "Corvalen - 60 steps/s");
  ChangeSpeed(true);
  EXPECT_EQ(WindowTitle(), "Corvalen - 30 steps/s");
  SetRunPaused(true);
  EXPECT_EQ(WindowTitle(), "Corvalen - 30 steps/s - paused");
  SetRunPaused(false);
  EXPECT_EQ(WindowTitle(), "Corvalen - 30 steps/s");
  RestoreCrtMode();
  EXPECT_EQ(WindowTitle(), "Corvalen");
  CloseGraph();
  // A long load says how far it has come, at once, and the title is plain
  // again when it is done.
  SetStatusActivity("loading 45 %");
  EXPECT_EQ(WindowTitle(), "Corvalen - loading 45 %");
  SetStatusActivity("");
  EXPECT_EQ(WindowTitle(), "Corvalen");
}

TEST_F(WindowBackendTest, KeyAndTextEventsFillTheKeyboardBuffer) {
  PushKeyEvent(SDLK_UP, KMOD_NONE);
  PushText("a\xC3\xA9");
  PushKeyEvent(SDLK_RETURN, KMOD_NONE);
  PushKeyEvent(SDLK_a, KMOD_NONE);  // its character came as text already
  window->WaitForInput(0);
  const uint8_t expected[] = {0, ScanUp, 'a', 130, KeyEnter};
  for (uint8_t code : expected) {
    ASSERT_TRUE(KeyBuffered());
    EXPECT_EQ(ReadKey(), code);
  }
  EXPECT_FALSE(KeyBuffered());
}

// The keypad's decimal key with Num Lock on types '.', also where the layout
// makes ',' of it; a ',' typed elsewhere stays a ','. Without Num Lock the
// key is Del.
TEST_F(WindowBackendTest, KeypadDecimalKeyTypesAPointWhateverTheLayout) {
  struct Row {
    uint16_t modifiers;
    const char* layoutText;  // what the layout types for the key, if anything
    std::vector<uint8_t> expected;
  } rows[] = {
      {KMOD_NUM, ",", {'.'}},
      {KMOD_NUM, ".", {'.'}},
      {KMOD_NONE, nullptr, {0, ScanDel}},
  };
  for (const Row& row : rows) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_KP_PERIOD;
    event.key.keysym.sym = SDLK_KP_PERIOD;
    event.key.keysym.mod = row.modifiers;
    SDL_PushEvent(&event);
    if (row.layoutText) PushText(row.layoutText);
    PushText(",");  // the comma key, typed next
    window->WaitForInput(0);
    std::vector<uint8_t> typed;
    while (KeyBuffered()) typed.push_back(ReadKey());
    std::vector<uint8_t> expected = row.expected;
    expected.push_back(',');
    EXPECT_EQ(typed, expected) << row.modifiers;
  }
}

TEST_F(WindowBackendTest, SpeedKeysChangeTheBudgetAndNeverReachTheProgram) {
  PushKeyEvent(SDLK_F11, KMOD_LCTRL);
  PushKeyEvent(SDLK_F11, KMOD_LCTRL);
  window->WaitForInput(0);
  EXPECT_EQ(IterationsPerSecond(), 15);
  PushKeyEvent(SDLK_F12, KMOD_RCTRL);
  window->WaitForInput(0);
  EXPECT_EQ(IterationsPerSecond(), 30);
  EXPECT_FALSE(KeyBuffered());
}

TEST_F(WindowBackendTest, WaitEndsAsSoonAsAKeyComes) {
  PushKeyEvent(SDLK_ESCAPE, KMOD_NONE);
  const uint64_t start = SDL_GetTicks64();
  window->WaitForInput(5000);
  EXPECT_LT(SDL_GetTicks64() - start, 2000u);
  EXPECT_TRUE(KeyBuffered());
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheProgramTidily) {
  SetTerminationHandler([] { throw Terminated{}; });
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_THROW(KeyPressed(), Terminated);
}

// The wide window: the 1280x960 picture stands 160 points in, so a text cell
// is 16 x 38.4 points from there and a VGA pixel 2 x 2.
TEST_F(WindowBackendTest, MouseEventsMapThroughTheLetterboxedPicture) {
  struct Case {
    const char* what;
    bool graphics;
    Uint32 type;
    Uint8 button;
    int x, y;
    bool delivered;
    MouseEvent expected;
  };
  auto at = [](MouseAction action, MouseButton button, int column, int row, int x = -1, int y = -1) {
    MouseEvent e;
    e.action = action, e.button = button, e.column = column, e.row = row, e.x = x, e.y = y;
    return e;
  };
  using enum MouseAction;
  const Case cases[] = {
      {"a click on a text cell", false, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160 + 9 * 16 + 3, 134, true,
       at(Press, MouseButton::Left, 10, 4)},
      {"the right button", false, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1439, 959, true,
       at(Press, MouseButton::Right, 80, 25)},
      {"a click on the bar", false, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 159, 100, false, {}},
      {"a move", false, SDL_MOUSEMOTION, 0, 161, 0, true, at(Move, MouseButton::None, 1, 1)},
      {"a move within the cell where the pointer rests", false, SDL_MOUSEMOTION, 0, 401, 501, false, {}},
      {"a click on a framebuffer pixel", true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160 + 201, 101, true,
       at(Press, MouseButton::Left, 13, 3, 100, 50)},
      {"a click on the bar in graphics", true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1440, 101, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({}, 1600, 960);
    if (c.graphics) {
      EnterVgaMode();
    }
    WantMouse(MouseClicks | MouseMotion | MouseWheel);
    // Where the pointer rests as the window opens: reported as a move, and
    // not delivered, so the move below is the first one that counts.
    SDL_Event rest{};
    rest.type = SDL_MOUSEMOTION;
    rest.motion.x = 400, rest.motion.y = 500;
    SDL_PushEvent(&rest);
    SDL_Event event{};
    event.type = c.type;
    if (c.type == SDL_MOUSEMOTION) {
      event.motion.x = c.x, event.motion.y = c.y;
    } else {
      event.button.button = c.button, event.button.x = c.x, event.button.y = c.y;
    }
    SDL_PushEvent(&event);
    window->WaitForInput(0);
    ASSERT_EQ(KeyBuffered(), c.delivered);
    if (!c.delivered) continue;
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), ScanMouse);
    EXPECT_EQ(TakeMouseEvent(), c.expected);
    if (c.graphics) CloseGraph();
  }
}

TEST_F(WindowBackendTest, TheWheelStepsUpOrDownWhereverThePointerIs) {
  WantMouse(MouseWheel);
  for (int step : {1, -1, 0}) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = step;
    SDL_PushEvent(&event);
  }
  window->WaitForInput(0);
  for (MouseAction action : {MouseAction::WheelUp, MouseAction::WheelDown}) {
    ASSERT_TRUE(KeyBuffered());
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), ScanMouse);
    EXPECT_EQ(TakeMouseEvent().action, action);
  }
  EXPECT_FALSE(KeyBuffered()) << "a sideways step is no step up or down";
}

class ScreenshotDirectory {
 public:
  ScreenshotDirectory() {
    char pattern[] = "/tmp/corvalen-window-XXXXXX";
    path = mkdtemp(pattern);
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~ScreenshotDirectory() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, old;
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST_F(WindowBackendTest, CtrlF5SavesTheScreenAsNumberedPngs) {
  ScreenshotDirectory directory;
  PushKeyEvent(SDLK_F5, KMOD_LCTRL);
  window->WaitForInput(0);
  EXPECT_EQ(PngSize(directory.path / "corvalen-001.png"), std::make_pair(720, 400));
  EXPECT_EQ(WindowTitle(), "Corvalen - saved corvalen-001.png");
  EnterVgaMode();
  PushKeyEvent(SDLK_F5, KMOD_LCTRL);
  window->WaitForInput(0);
  EXPECT_EQ(PngSize(directory.path / "corvalen-002.png"), std::make_pair(640, 480));
  EXPECT_FALSE(KeyBuffered());
  CloseGraph();
}

// Ctrl+Alt+F5 records what the window presents until it is pressed again: an
// animated PNG at the screenshots' next name, a frame a changed present.
TEST_F(WindowBackendTest, CtrlAltF5RecordsThePresentsAsAnAnimation) {
  ScreenshotDirectory directory;
  // Each look at the clock 40 ms on: no two presents fall in one millisecond,
  // which would make them one frame.
  SetPacingClock([] {
    static PacingClock::time_point now;
    return now += std::chrono::milliseconds(40);
  });
  PushKeyEvent(SDLK_F5, KMOD_LCTRL | KMOD_LALT);
  window->WaitForInput(0);
  EXPECT_EQ(WindowTitle(), "Corvalen - recording corvalen-001.png");
  EnterVgaMode();
  for (int x = 0; x < 3; ++x) {
    PutPixel(x * 10, 10, 15);
    PresentNow();
  }
  PushKeyEvent(SDLK_F5, KMOD_LCTRL | KMOD_LALT);
  window->WaitForInput(0);
  EXPECT_EQ(WindowTitle(), "Corvalen - saved corvalen-001.png (4 frames)");
  EXPECT_EQ(PngSize(directory.path / "corvalen-001.png"), std::make_pair(640, 480));
  EXPECT_FALSE(KeyBuffered());
  CloseGraph();
  SetPacingClock(nullptr);
}

}  // namespace
