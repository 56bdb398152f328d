// Makes the README's pictures of Corvalen from the headless backend, so they
// always show the program as it is, and the program's icon from the same run
// of the simulation as the Trail picture:
//   make_pictures OUTPUT_DIRECTORY
//   make_pictures --icon SIZE OUTPUT_FILE
//   make_pictures --icon svg OUTPUT_FILE
// Run it from the directory that holds the shipped SOLAR.CVN. Each picture is
// one run of the whole program in a child process, driven by scripted keys up
// to the screen wanted; when the program then waits for a key that was not
// scripted, the screen is saved as a PNG (text at 9 dots a cell, as a VGA
// monitor shows it, with the pixel aspect recorded).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue/body_list.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "shell/main_menu.h"
#include "textui/text_windows.h"

namespace {

// Main-menu items, counted from "Simulate".
constexpr int AddEditItem = 2, DisplayDataItem = 4;
// Iterations the simulation runs after the last scripted key before the
// picture is taken.
constexpr uint64_t SimulationIterations = 1500;

// Where the pictures' bodies stand in the catalogue.
struct Catalogue {
  int shownBody = 0;    // the dialogs' body
  int innerOrbit = -1;  // the body the Name picture's view reaches out to
};

struct Picture {
  const char* file;
  void (*script)(const Catalogue& catalogue);
};

void DownTo(int item) {
  for (int i = 0; i < item; ++i) HeadlessExtendedKey(ScanDown);
}

void TitleScreen(const Catalogue&) {}

// The edit form of the chosen body, as "Add/Edit Body" opens it.
void EditForm(const Catalogue& catalogue) {
  DownTo(AddEditItem);
  HeadlessKey(KeyEnter);
  for (int i = 0; i < catalogue.shownBody; ++i) HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
}

// The report's page of the chosen body: any key shows the next page.
void DataReport(const Catalogue& catalogue) {
  DownTo(DisplayDataItem);
  HeadlessKey(KeyEnter);
  for (int i = 0; i < catalogue.shownBody; ++i) HeadlessKey(' ');
}

// Keys of the simulation wait a few iterations each, as a user's would.
constexpr uint32_t ItersBeforeKey = 10;

void StepModes(int steps) {
  for (int i = 0; i < steps; ++i) HeadlessKey(KeyEnter, ItersBeforeKey);
}

// The start view holds the whole catalogue; zoomed in three times it shows the
// planets out to Jupiter, whose trails then show their orbits.
void TrailMode(const Catalogue&) {
  HeadlessKey(KeyEnter);
  for (int i = 0; i < 3; ++i) HeadlessExtendedKey(ScanPgUp, ItersBeforeKey);
  StepModes(1);
}

// The icon: the inner planets' orbits in Trail mode, closer in than the
// README's picture, so that the rings fill a small square.
void IconRun(const Catalogue&) {
  HeadlessKey(KeyEnter);
  for (int i = 0; i < 5; ++i) HeadlessExtendedKey(ScanPgUp, ItersBeforeKey);
  StepModes(1);
}

// Rescaled to an inner planet, so that the names of the inner bodies stand apart.
void NameMode(const Catalogue& catalogue) {
  HeadlessKey(KeyEnter);
  if (catalogue.innerOrbit >= 0 && catalogue.innerOrbit < 26)
    HeadlessKey(uint8_t('a' + catalogue.innerOrbit), ItersBeforeKey);
  StepModes(3);
}

// clang-format off
const Picture Pictures[] = {
    {"title.png", TitleScreen},          {"edit_form.png", EditForm},   {"data_report.png", DataReport},
    {"simulation_trail.png", TrailMode}, {"simulation_name.png", NameMode},
};
// clang-format on

// Earth for the dialogs when the catalogue has it, else the second body (the
// first with data relative to the centre body); Mars for the Name picture.
Catalogue ReadCatalogue() {
  BodyList list = nullptr;
  LoadBodies("SOLAR.CVN", list);
  RewindList(list);
  Catalogue catalogue;
  int index = 0, earth = -1;
  for (BodyNode* node = list; node; node = node->next, ++index) {
    const std::string name = node->body ? node->body->name : std::string();
    if (earth < 0 && name == "Earth") earth = index;
    if (catalogue.innerOrbit < 0 && name == "Mars") catalogue.innerOrbit = index;
  }
  ReleaseList(list);
  catalogue.shownBody = earth >= 0 ? earth : (index > 1 ? 1 : 0);
  return catalogue;
}

// The square plot area at the top left of the simulation screen, brought down
// to size x size pixels, each output pixel the brightest of the source area it
// covers, so that one-pixel orbits stay whole lines at any size.
RgbImage IconFrom(const RgbImage& screen, int size) {
  const int side = std::min(screen.width, screen.height);
  RgbImage icon{size, size, std::vector<uint8_t>(size_t(size) * size * 3)};
  for (int y = 0; y < size; ++y) {
    const int top = y * side / size, bottom = std::max(top + 1, (y + 1) * side / size);
    for (int x = 0; x < size; ++x) {
      const int left = x * side / size, right = std::max(left + 1, (x + 1) * side / size);
      size_t brightest = (size_t(top) * screen.width + left) * 3;
      unsigned most = 0;
      for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx) {
          const size_t at = (size_t(sy) * screen.width + sx) * 3;
          const unsigned light = 0u + screen.rgb[at] + screen.rgb[at + 1] + screen.rgb[at + 2];
          if (light > most) most = light, brightest = at;
        }
      for (int c = 0; c < 3; ++c) icon.rgb[(size_t(y) * size + x) * 3 + c] = screen.rgb[brightest + c];
    }
  }
  return icon;
}

// The same square as a scalable picture: each run of lit pixels of a row a
// rectangle of its colour on the black of the plot. A rectangle stands half a
// pixel out on every side, so that a one-pixel orbit keeps its brightness in
// a small rendering, as the PNG icons keep it by taking the brightest pixel.
std::string SvgIconFrom(const RgbImage& screen) {
  const int side = std::min(screen.width, screen.height);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
      std::to_string(side) + " " + std::to_string(side) + "\">\n" + "<rect width=\"" + std::to_string(side) +
      "\" height=\"" + std::to_string(side) + "\" fill=\"#000000\"/>\n";
  const auto colourAt = [&](int x, int y) {
    const size_t at = (size_t(y) * screen.width + x) * 3;
    return (unsigned(screen.rgb[at]) << 16) | (unsigned(screen.rgb[at + 1]) << 8) | screen.rgb[at + 2];
  };
  char line[128];
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side;) {
      const unsigned colour = colourAt(x, y);
      int end = x + 1;
      while (end < side && colourAt(end, y) == colour) ++end;
      if (colour != 0) {
        std::snprintf(line, sizeof line,
                      "<rect x=\"%d.5\" y=\"%d.5\" width=\"%d\" height=\"2\" fill=\"#%06x\"/>\n", x - 1,
                      y - 1, end - x + 1, colour);
        svg += line;
      }
      x = end;
    }
  }
  return svg + "</svg>\n";
}

constexpr int SvgIcon = -1;  // the iconSize of the scalable icon

// One picture, in this process; the exit status of the child that made it.
// With iconSize, `path` is the icon's file, else the folder of the pictures.
int MakePicture(const Picture& picture, const Catalogue& catalogue, const std::string& directory,
                int iconSize = 0) {
  HeadlessOptions options;
  options.idlePollLimit = SimulationIterations;
  HeadlessStart(options);
  picture.script(catalogue);
  try {
    InitTextWindows();
    RunMainMenu();
    std::fprintf(stderr, "%s: the program ended before the picture\n", picture.file);
    return 1;
  } catch (const NoKeyQueued&) {}
  if (HeadlessScriptLeft() != 0) {
    std::fprintf(stderr, "%s: the program stopped reading keys early\n", picture.file);
    return 1;
  }
  const std::string path = iconSize ? directory : directory + "/" + picture.file;
  std::string error;
  bool written = false;
  if (iconSize == SvgIcon) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    const std::string svg = SvgIconFrom(RenderScreen());
    written = out && std::fputs(svg.c_str(), out) >= 0;
    if (out && std::fclose(out) != 0) written = false;
    if (!written) error = path + ": not written";
  } else {
    written = iconSize ? WritePng(IconFrom(RenderScreen(), iconSize), path, 1, error)
                       : WritePng(RenderScreen(9), path, ScreenPixelAspect(9), error);
  }
  if (!written) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);  // the child ends with _exit, which flushes nothing
  return 0;
}

// A child for each picture: the run it leaves behind, unwound in the middle of
// a dialog or the simulation, cannot disturb the next one.
bool MadeInChild(const Picture& picture, const Catalogue& catalogue, const std::string& path, int iconSize) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) _exit(MakePicture(picture, catalogue, path, iconSize));
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: not made\n", iconSize ? path.c_str() : picture.file);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icon = argc == 4 && std::string_view(argv[1]) == "--icon";
  const int iconSize = !icon ? 0 : std::string_view(argv[2]) == "svg" ? SvgIcon : std::atoi(argv[2]);
  if ((argc != 2 && !icon) || (icon && iconSize != SvgIcon && (iconSize < 16 || iconSize > 480))) {
    std::fprintf(stderr,
                 "usage: %s OUTPUT_DIRECTORY\n"
                 "       %s --icon SIZE|svg OUTPUT_FILE   (SIZE 16 to 480)\n"
                 "Run where SOLAR.CVN is.\n",
                 argv[0], argv[0]);
    return 2;
  }
  const Catalogue catalogue = ReadCatalogue();
  if (icon) return MadeInChild({"icon", IconRun}, catalogue, argv[3], iconSize) ? 0 : 1;
  int failures = 0;
  for (const Picture& picture : Pictures)
    if (!MadeInChild(picture, catalogue, argv[1], 0)) ++failures;
  return failures == 0 ? 0 : 1;
}
