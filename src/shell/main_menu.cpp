#include "shell/main_menu.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/body_file.h"
#include "catalogue/body_list.h"
#include "catalogue/number_text.h"
#include "dialogs/body_dialogs.h"
#include "dialogs/file_reports.h"
#include "dialogs/prompts.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host_files.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "shell/file_names.h"
#include "shell/installed_files.h"
#include "sim/simulation.h"
#include "sim/view_width.h"
#include "textui/menu.h"
#include "textui/text_windows.h"

namespace {

constexpr int MainMenuCount = 8;

// Everything that lives from one command to the next.
struct MainMenuState {
  BodyList list = nullptr;
  BodyNode* centreNode = nullptr;
  double dt = 86400;
  double viewHalfWidthX = DefaultHalfWidthKm;
  double viewHalfWidthY = DefaultHalfWidthKm;
  PlotArea plotArea;
  int16_t graphDriver = 0, graphMode = 0;
  uint8_t trailColour = DarkGrey, panelTextColour = DarkGrey, panelBackColour = LightGrey;
  std::string fileName;
  std::vector<std::string> dataFolders;  // whose examples bare names stand for
  Menu menu;
  int choice = 1;

  // The catalogue is released however the menu is left.
  ~MainMenuState() { ReleaseList(list); }
};

void FillMenu(Menu& menu) {
  // clang-format off
  static const char* const texts[MainMenuCount] = {
      "Simulate",    "Enter dt",    "Add/Edit Body", "Delete Body",
      "Display Data", "Load Bodies", "Save Bodies",  "Quit",
  };
  // clang-format on
  for (int i = 0; i < MainMenuCount; ++i) menu[i] = MenuItem{texts[i], 35, uint8_t(11 + i)};
}

// Graphics is brought up once to learn the adapter; the simulation enters it
// again for each run.
void StartUp(MainMenuState& s) {
  s.graphDriver = DetectDriver;
  s.graphMode = 0;
  InitGraph(s.graphDriver, s.graphMode, "");
  s.graphMode = GetMaxMode();
  s.trailColour = DarkGrey;
  s.panelTextColour = DarkGrey;
  s.panelBackColour = LightGrey;
  if (s.graphDriver == CgaDriver) {
    // CGA mode 0: 320x200 in four colours, numbered in its palette.
    s.graphMode = int16_t(GetMaxMode() - 4);
    s.trailColour = 2;
    s.panelTextColour = 3;
    s.panelBackColour = 2;
  }
  SetGraphMode(s.graphMode);
  uint16_t xAspect = 0, yAspect = 0;
  GetAspectRatio(xAspect, yAspect);
  s.plotArea = ComputePlotArea(GetMaxX(), GetMaxY(), xAspect, yAspect);
}

void DrawTitleScreen() {
  SetTextBackground(Black);
  ClearWindow();
  SetTextColour(LightRed);
  WriteCentred(4, 80, "Corvalen");
  SetTextColour(Yellow);
  WriteCentred(5, 80, "An interactive gravitational N-body simulator");
  WriteCentred(6, 80, "Up to 12 bodies under Newtonian gravity, in four display modes");
  WriteCentred(7, 80, "Built by the Corvalen developers for today's machines");
  SetTextColour(Green);
  GotoXY(25, 9);
  WriteText("Current dt: ");
  WriteCentred(23, 80, "Press \"*\" for help in simulator");
  SetCursorVisible(false);
  SetTextColour(LightGreen);
  WriteCentred(20, 80, "Select option with arrow keys or mouse and");
  WriteCentred(21, 80, "then hit enter or press mouse button.");
}

// The catalogue as "Save Bodies" would write it, for a backend that passes it
// on (the page's address). Written through a copy of the handle, which the
// save rewinds: the program goes on exactly as where nothing is passed on.
void ShareCatalogue(BodyList list) {
  const std::string path = CatalogueShareFile();
  if (!path.empty() && SaveBodies(path, list).status == SaveStatus::Saved) ShareCatalogueFile(path);
}

// A file the user named, read from where the platform has it (a replay's copy
// of what the recorded run read), and reported under its own name.
LoadResult LoadNamedFile(const std::string& fileName, const std::string& path, BodyList& list) {
  LoadResult result = LoadBodiesShowingProgress(path, list);
  result.fileName = fileName;
  return result;
}

void LoadFile(MainMenuState& s) {
  EnterFileName(s.fileName);
  if (s.fileName.empty()) return;
  // An example is read where it is installed; the name typed stays as it is,
  // so that "Save Bodies" of it writes to the current directory.
  const std::string path = CataloguePath(ExpandHome(s.fileName), s.dataFolders);
  LoadResult result = LoadNamedFile(path, FileToRead(s.fileName, path), s.list);
  ReportLoad(result, true);
  if (result.status == LoadStatus::Loaded) ShareCatalogue(s.list);
  // The view follows the catalogue, whatever the load gave.
  ResetView(s.list, s.centreNode, s.viewHalfWidthX, s.viewHalfWidthY);
}

void SaveFile(MainMenuState& s) {
  EnterFileName(s.fileName);
  if (s.fileName.empty()) return;
  const std::string path = ExpandHome(s.fileName);
  const SaveResult result = SaveBodiesShowingProgress(path, s.list);
  if (result.status == SaveStatus::Saved) {
    HandOnWrittenFile(path);
    ShareCatalogue(s.list);
  }
  ReportSave(result);
}

// Runs the command of the choice; false for "Quit".
bool RunCommand(MainMenuState& s) {
  switch (s.choice) {
    case 1:
      RunSimulation(s.plotArea.width, s.plotArea.height, s.plotArea.centreColumn, s.plotArea.centreRow,
                    s.viewHalfWidthX, s.viewHalfWidthY, s.trailColour, s.panelTextColour, s.panelBackColour,
                    s.graphMode, s.graphDriver, s.dt, s.list, s.centreNode);
      return true;
    case 2: EnterTimeStep(s.dt); return true;
    case 3:
      AddEditBody(s.centreNode, s.list);
      ShareCatalogue(s.list);
      return true;
    case 4:
      DeleteBody(s.centreNode, s.list);
      ShareCatalogue(s.list);
      return true;
    case 5: ShowBodyData(s.centreNode, s.list); return true;
    case 6: LoadFile(s); return true;
    case 7: SaveFile(s); return true;
    default: return false;
  }
}

void WriteClosingLines() {
  CloseGraph();
  SetCursorVisible(true);
  SetTextColour(LightGrey);
  SetTextBackground(Black);
  SetTextWindow(1, 1, ScreenColumns, ScreenRows);
  ClearWindow();
  WriteLine("Program terminated.");
  WriteLine("End of line.");
}

// The start-up catalogue. The named file (or the example a bare name stands
// for), or the default one in the current directory; when the default is not
// there at all, the copy installed with the program, so that an installed
// Corvalen shows its solar system wherever it is started. A default that is
// there but unreadable is not replaced behind the user's back.
LoadResult LoadStartCatalogue(const StartCatalogue& start, BodyList& list) {
  if (start.named) return LoadBodiesShowingProgress(CataloguePath(start.fileName, start.dataFolders), list);
  LoadResult loaded = LoadBodiesShowingProgress(start.fileName, list);
  if (loaded.status != LoadStatus::CannotOpen || start.fallback.empty()) return loaded;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(start.fileName, error))) return loaded;
  return LoadBodiesShowingProgress(start.fallback, list);
}

// What the run begins with: a replay's recorded catalogue; else a file the
// user named; else the one the backend was opened with (the page's address),
// and when that does not read, the default after it; else the default.
struct FirstCatalogue {
  LoadResult loaded;
  bool named = false;
  LoadResult offeredFailure;  // Loaded: nothing to report
};

FirstCatalogue LoadFirstCatalogue(const StartCatalogue& start, BodyList& list) {
  FirstCatalogue first;
  StartCatalogue replayed;
  std::string path;
  if (ReplayedStartCatalogue(replayed.fileName, replayed.named, path)) {
    first.loaded = LoadNamedFile(replayed.fileName, path, list);
    first.named = replayed.named;
    NoteStartCatalogue(first.loaded.fileName, first.named, path);
    return first;
  }
  const std::string offered = start.named ? std::string() : OfferedStartCatalogue();
  if (!offered.empty()) {
    first.loaded = LoadBodiesShowingProgress(offered, list);
    first.named = true;
    if (first.loaded.status == LoadStatus::Loaded) {
      NoteStartCatalogue(offered, true, offered);
      return first;
    }
    first.offeredFailure = first.loaded;
  }
  first.loaded = LoadStartCatalogue(start, list);
  first.named = start.named;
  NoteStartCatalogue(first.loaded.fileName, first.named, first.loaded.fileName);
  return first;
}

// A closed window or a termination signal ends the program as "Quit" does,
// without saving.
[[noreturn]] void TerminateTidily() {
  WriteClosingLines();
  ClosePlatform();
  std::exit(0);
}

}  // namespace

void RunMainMenu(const StartCatalogue& start) {
  SetTerminationHandler(TerminateTidily);
  MainMenuState s;
  s.dataFolders = start.dataFolders;
  StartUp(s);
  const FirstCatalogue first = LoadFirstCatalogue(start, s.list);
  ResetView(s.list, s.centreNode, s.viewHalfWidthX, s.viewHalfWidthY);
  FillMenu(s.menu);
  s.choice = 1;
  RestoreCrtMode();
  s.dt = 86400;

  DrawTitleScreen();
  // A missing default catalogue is no news; a broken one is, and so is a
  // missing file the user named.
  ReportLoad(first.offeredFailure, true);
  ReportLoad(first.loaded, first.named);
  for (;;) {
    SetTextColour(LightGreen);
    GotoXY(37, 9);
    WriteText(RealToText(s.dt, 23) + " s");
    SetTextColour(Green);
    uint8_t key = 0;
    RunMenu(s.menu, MainMenuCount, true, false, key, s.choice);
    if (key == KeyEsc) continue;
    if (!RunCommand(s)) break;
  }

  WriteClosingLines();
  SetTerminationHandler(nullptr);
}
