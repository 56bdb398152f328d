#include "dialogs/file_reports.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/body_file.h"
#include "catalogue_fixture.h"
#include "dialog_screen.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/status.h"
#include "support/console_state.h"
#include "support/failing_file_calls.h"
#include "support/mouse.h"
#include "support/scratch_folder.h"
#include "support/screen.h"
#include "support/whole_file.h"

namespace {

using screen::At;
using screen::Centred;
using screen::Side;
using Lines = std::vector<std::string>;

// The message window's rows from its top frame line: frame columns 9 to 70.
Lines MessageRows(const Lines& inner) {
  Lines rows{At(9, screen::Top(60))};
  for (const std::string& line : inner) rows.push_back(At(9, Side(line, 60)));
  rows.push_back(At(9, screen::Bottom(60)));
  return rows;
}

const std::string PressAnyKey = Centred("Press any key to continue", 60);

LoadResult Load(LoadStatus status, std::string fileName, long line = 0, std::string text = {},
                std::string reason = {}) {
  LoadResult r;
  r.status = status;
  r.fileName = std::move(fileName);
  r.line = line;
  r.offendingText = std::move(text);
  r.reason = std::move(reason);
  return r;
}

TEST(ReportLoad, ShowsWhyAndWaitsForAKey) {
  const std::string longToken = "1.5\x01\xFE" + std::string(40, 'x');
  struct Case {
    const char* what;
    LoadResult result;
    Lines inner;
  };
  // clang-format off
  const Case cases[] = {
      {"a missing file",
       Load(LoadStatus::CannotOpen, "/home/ann/MISSING.CVN", 0, {}, "No such file or directory"),
       {Centred("BODIES NOT LOADED", 60), "File: /home/ann/MISSING.CVN", "The file could not be opened.",
        "No such file or directory", "The bodies in memory are unchanged.", "", PressAnyKey}},
      {"a broken number",
       Load(LoadStatus::Broken, "/SOLAR.CVN", 26, "1.5x", "This is not a number in the body file's form."),
       {Centred("BODIES NOT LOADED", 60), "File: /SOLAR.CVN", "The file is broken at line 26, at:",
        "  \"1.5x\"", "This is not a number in the body file's form.",
        "The bodies in memory are unchanged.", "", PressAnyKey}},
      {"a long token with control bytes, cut",
       Load(LoadStatus::Broken, "/B.CVN", 4, longToken),
       {Centred("BODIES NOT LOADED", 60), "File: /B.CVN", "The file is broken at line 4, at:",
        "  \"" + longToken.substr(0, 27) + "...\"", "The bodies in memory are unchanged.", "",
        PressAnyKey}},
      {"a read that failed",
       Load(LoadStatus::Broken, "/C.CVN", 12, {}, "Reading failed: Input/output error"),
       {Centred("BODIES NOT LOADED", 60), "File: /C.CVN", "Reading stopped at line 12.",
        "Reading failed: Input/output error", "The bodies in memory are unchanged.", "",
        PressAnyKey}},
      {"a path too long for the window, cut where the file's name stays in sight",
       Load(LoadStatus::CannotOpen, "/home/ann/" + std::string(40, 'f') + "/" + std::string(20, 'n')),
       {Centred("BODIES NOT LOADED", 60), "File: ..." + std::string(30, 'f') + "/" + std::string(20, 'n'),
        "The file could not be opened.", "The bodies in memory are unchanged.", "", PressAnyKey}},
  };
  // clang-format on
  for (const Case& k : cases) {
    StartConsole();
    EXPECT_THROW(ReportLoad(k.result, true), NoKeyQueued) << k.what;
    EXPECT_TRUE(RowsAre(7, MessageRows(k.inner))) << k.what;
    EXPECT_TRUE(AttributesAre(9, 10, 15, 0x79)) << k.what;
    EXPECT_FALSE(HeadlessCursorShown()) << k.what;

    // Both codes of an extended key are taken.
    ExpectScreenRestored(
        k.what, [] { HeadlessExtendedKey(ScanF1); }, [&] { ReportLoad(k.result, true); }, true);

    // A click is a key press too, and is taken whole.
    StartConsole();
    ClickCell(1, 1);
    ReportLoad(k.result, true);
    EXPECT_FALSE(KeyBuffered()) << k.what;
    EXPECT_EQ(MouseWanted(), 0) << k.what;
  }
}

TEST(ReportLoad, TitleAndFileNameColours) {
  StartConsole();
  EXPECT_THROW(ReportLoad(Load(LoadStatus::CannotOpen, "/X.CVN"), true), NoKeyQueued);
  EXPECT_TRUE(AttributesAre(7, 9, 70, 0x79)) << "frame";
  EXPECT_TRUE(AttributesAre(8, 31, 47, 0x74)) << "title in red";
  EXPECT_TRUE(AttributesAre(9, 10, 15, 0x79));
  EXPECT_TRUE(AttributesAre(9, 16, 21, 0x71)) << "the file name in blue";
}

TEST(ReportLoad, SuccessAndASilentMissingFileShowNothing) {
  const struct {
    LoadResult result;
    bool reportMissing;
  } cases[] = {
      {Load(LoadStatus::Loaded, "SOLAR.CVN"), true},
      {Load(LoadStatus::Loaded, "SOLAR.CVN"), false},
      {Load(LoadStatus::CannotOpen, "SOLAR.CVN"), false},
  };
  for (const auto& k : cases) {
    // No key is scripted: none may be read.
    ExpectScreenRestored(k.result.fileName, "", [&] { ReportLoad(k.result, k.reportMissing); });
  }
  // A broken default file is told all the same.
  StartConsole();
  EXPECT_THROW(ReportLoad(Load(LoadStatus::Broken, "SOLAR.CVN", 3, "?"), false), NoKeyQueued);
}

TEST(ReportLoad, TellsWhereARealFileIsBroken) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("corvalen-report-" + std::to_string(::getpid()) + ".cvn");
  std::ofstream(path, std::ios::binary) << "Sun\r\n1 ; enabled\r\n14 ; color\r\n1.9.89E30 ; mass\r\n";
  CentredCatalogue c{Body{.name = "Kept"}};
  const LoadResult result = LoadBodies(path.string(), c.list);
  std::filesystem::remove(path);
  ASSERT_EQ(result.status, LoadStatus::Broken);
  StartConsole();
  EXPECT_THROW(ReportLoad(result, true), NoKeyQueued);
  EXPECT_EQ(TrimmedRow(10), At(9, Side("The file is broken at line 4, at:", 60)));
  EXPECT_EQ(TrimmedRow(11), At(9, Side("  \"1.9.89E30\"", 60)));
  EXPECT_EQ(c.Names(), (Lines{"Kept"}));
}

TEST(ReportSave, ShowsWhyAndWaitsForAKey) {
  struct Case {
    const char* what;
    SaveStatus status;
    std::string reason;
    Lines inner;
  };
  // clang-format off
  const Case cases[] = {
      {"no file could be made", SaveStatus::CannotCreate, "Permission denied",
       {Centred("BODIES NOT SAVED", 60), "File: /home/ann/OUT.CVN", "The file could not be created.",
        "Permission denied", "The bodies in memory are unchanged.", "", PressAnyKey}},
      {"the disk filled up", SaveStatus::WriteFailed, "No space left on device",
       {Centred("BODIES NOT SAVED", 60), "File: /home/ann/OUT.CVN", "The file could not be written completely.",
        "No space left on device", "The bodies in memory are unchanged.", "", PressAnyKey}},
      {"a writable file in a folder that is not", SaveStatus::FolderNotWritable, "Permission denied",
       {Centred("BODIES NOT SAVED", 60), "File: /home/ann/OUT.CVN",
        "The folder is not writable, so the file cannot be",
        "replaced safely. The file is left as it was.", "The bodies in memory are unchanged.", "",
        PressAnyKey}},
  };
  // clang-format on
  for (const Case& k : cases) {
    SaveResult result;
    result.status = k.status;
    result.fileName = "/home/ann/OUT.CVN";
    result.reason = k.reason;
    StartConsole();
    EXPECT_THROW(ReportSave(result), NoKeyQueued) << k.what;
    EXPECT_TRUE(RowsAre(7, MessageRows(k.inner))) << k.what;

    ExpectScreenRestored(k.what, "x", [&] { ReportSave(result); });
  }
  StartConsole();
  ReportSave(SaveResult{});  // saved: nothing shown, no key read
}

// A clock that moves on by `step` each time it is read, and a backend that
// keeps every title it is asked to show.
PacingClock::time_point fakeNow;
PacingClock::duration clockStep;
PacingClock::time_point FakeNow() { return fakeNow += clockStep; }

class TitleBackend : public Backend {
 public:
  void Present() override {}
  void WaitForInput(int) override {}
  void StatusChanged() override { titles.push_back(TitleText()); }
  std::vector<std::string> titles;
};

TEST(FileProgress, ALoadOrSaveThatTakesMoreThanHalfASecondShowsHowFarItHasCome) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("corvalen-progress-" + std::to_string(::getpid()) + ".cvn");
  Catalogue c;
  for (int i = 0; i < 3000; ++i) AppendBody(c.list, Body{.name = "Body " + std::to_string(i)});
  struct Case {
    const char* what;
    int msPerClockRead;
    Lines saveTitles, loadTitles;
  };
  // The clock is read at the start and after each step of 1000 bodies.
  const Case cases[] = {
      {"fast: no title", 0, {}, {}},
      {"slow: from the step that passes half a second on",
       300,
       {"Corvalen - saving 66 %", "Corvalen"},
       {"Corvalen - loading 66 %", "Corvalen - loading 100 %", "Corvalen"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StartConsole();
    TitleBackend backend;
    SetBackend(&backend);
    clockStep = std::chrono::milliseconds(k.msPerClockRead);
    SetPacingClock(FakeNow);
    EXPECT_EQ(SaveBodiesShowingProgress(path.string(), c.list).status, SaveStatus::Saved);
    EXPECT_EQ(backend.titles, k.saveTitles);
    backend.titles.clear();
    BodyList loaded = nullptr;
    EXPECT_EQ(LoadBodiesShowingProgress(path.string(), loaded).status, LoadStatus::Loaded);
    EXPECT_EQ(backend.titles, k.loadTitles);
    SetPacingClock(nullptr);
    SetBackend(nullptr);
    size_t count = 0;
    for (BodyNode* node = (RewindList(loaded), loaded); node != nullptr; node = node->next) ++count;
    EXPECT_EQ(count, 3000u);
    ReleaseList(loaded);
  }
  std::filesystem::remove(path);
}

// The "File:" line of a report on a file of the scratch folder: a path longer
// than the line keeps its end.
std::string FileLine(const std::filesystem::path& path) {
  const std::string text = path.string();
  return "File: " + (text.size() <= 54 ? text : "..." + text.substr(text.size() - 51));
}

class ReportedPath : public InScratchFolder {};

TEST_F(ReportedPath, ANameWithoutAFolderIsShownInTheFolderItWasTriedIn) {
  const struct {
    std::string name;
    std::filesystem::path shown;
  } cases[] = {
      {"mine.cvn", dir / "mine.cvn"},
      {"./mine.cvn", dir / "mine.cvn"},
      {"sub/mine.cvn", dir / "sub/mine.cvn"},
      {"../mine.cvn", dir / "../mine.cvn"},  // as tried: a link on the way may lead elsewhere
      {"/elsewhere/mine.cvn", "/elsewhere/mine.cvn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartConsole();
    EXPECT_THROW(ReportLoad(Load(LoadStatus::CannotOpen, c.name), true), NoKeyQueued);
    EXPECT_EQ(TrimmedRow(9), At(9, Side(FileLine(c.shown), 60)));
    if (c.name == "mine.cvn") WritePicture("load_report_full_path");
    SaveResult result;
    result.status = SaveStatus::CannotCreate;
    result.fileName = c.name;
    StartConsole();
    EXPECT_THROW(ReportSave(result), NoKeyQueued);
    EXPECT_EQ(TrimmedRow(9), At(9, Side(FileLine(c.shown), 60)));
  }
}

// The number of a process that has ended, which kill finds gone.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class FailingCall : public InScratchFolder {};

// Each system call of a load or a save failing in turn: what the user is told,
// and that nothing is lost (the file on disk, the bodies in memory) and no
// temporary file is left behind.
TEST_F(FailingCall, EachFailureIsToldAndLosesNothing) {
  // 300 bodies make a file of several 64 kB blocks, read and written in turn.
  CentredCatalogue saved{};
  for (int i = 0; i < 300; ++i)
    AppendBody(saved.list, Body{.name = "New " + std::to_string(i), .mass = 1e24});
  ASSERT_EQ(SaveBodies("new.cvn", saved.list).status, SaveStatus::Saved);
  const std::string newFile = ReadWholeFile("new.cvn"), oldFile = "Old\r\n1 ; enabled\r\n";
  std::filesystem::remove("new.cvn");
  ASSERT_GT(newFile.size(), 65536u);
  const std::string lineAtSecondBlock =
      std::to_string(1 + std::count(newFile.begin(), newFile.begin() + 65536, '\r'));
  const std::string target = (dir / "solar.cvn").string();
  const std::string staleTemp = ".solar.cvn." + std::to_string(EndedProcess()) + "-1.tmp";

  const std::string completely = "The file could not be written completely.";
  struct Case {
    const char* what;
    bool save;
    FileCallFault fault;
    Lines told;  // the report's lines between the file and "The bodies in memory are unchanged."
    bool staleTempThere = false, staleTempStays = false;
  };
  // clang-format off
  const Case cases[] = {
      {"save: the folder refuses the temporary file", true, {FileCall::Open, 1, EACCES},
       {"The folder is not writable, so the file cannot be", "replaced safely. The file is left as it was."}},
      {"save: no room for the temporary file", true, {FileCall::Open, 1, ENOSPC},
       {"The file could not be created.", "No space left on device"}},
      {"save: the file may not be written", true, {FileCall::Access, 1, EACCES},
       {"The file could not be created.", "Permission denied"}},
      {"save: the first block is not written", true, {FileCall::Write, 1, EIO}, {completely, "Input/output error"}},
      {"save: the disk fills after the first block", true, {FileCall::Write, 2, ENOSPC},
       {completely, "No space left on device"}},
      {"save: the sync fails", true, {FileCall::Fsync, 1, EIO}, {completely, "Input/output error"}},
      {"save: the close reports a lost write", true, {FileCall::Close, 1, EIO}, {completely, "Input/output error"}},
      {"save: the rename fails", true, {FileCall::Rename, 1, EROFS}, {completely, "Read-only file system"}},
      {"save: another save's check holds the new file: a new name", true, {FileCall::Lock, 1, EAGAIN}, {}},
      {"save: a file system without locks", true, {FileCall::Lock, 1, ENOLCK}, {}},
      {"save: a dead save's temporary file goes", true, {}, {}, true, false},
      {"save: another user's save (kill: EPERM) is not ours to judge", true, {FileCall::Kill, 1, EPERM}, {}, true,
       true},
      {"save: a stale temporary file that cannot be removed", true, {FileCall::Unlink, 1, EACCES}, {}, true, true},
      {"load: the file may not be read", false, {FileCall::Open, 1, EACCES},
       {"The file could not be opened.", "Permission denied"}},
      {"load: the first block cannot be read", false, {FileCall::Read, 1, EIO},
       {"Reading stopped at line 1.", "Reading failed: Input/output error"}},
      {"load: the second block cannot be read", false, {FileCall::Read, 2, EIO},
       {"Reading stopped at line " + lineAtSecondBlock + ".", "Reading failed: Input/output error"}},
      {"load: a read cut short by a signal is made again", false, {FileCall::Read, 1, EINTR}, {}},
      {"load: a failing close after reading", false, {FileCall::Close, 1, EIO}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Entries()) std::filesystem::remove(name);
    std::ofstream("solar.cvn", std::ios::binary) << (c.save ? oldFile : newFile);
    if (c.staleTempThere) std::ofstream(staleTemp) << "half a save";
    CentredCatalogue kept{Body{.name = "Kept"}};
    CentredCatalogue& inMemory = c.save ? saved : kept;
    const Lines namesBefore = inMemory.Names();

    StartConsole();
    const ConsoleState before = ConsoleState::Now();
    SaveResult saveResult;
    LoadResult loadResult;
    {
      FailingFileCalls calls(c.fault);
      if (c.save) saveResult = SaveBodiesShowingProgress(target, inMemory.list);
      else loadResult = LoadBodiesShowingProgress(target, inMemory.list);
      if (c.fault.call != FileCall::None) {
        EXPECT_GE(FailingFileCalls::Count(c.fault.call), c.fault.nth) << "the call that fails is made";
      }
    }
    const auto report = [&] { c.save ? ReportSave(saveResult) : ReportLoad(loadResult, true); };
    if (c.told.empty()) {
      report();  // no key scripted: none may be waited for
      EXPECT_TRUE(ConsoleState::Now() == before);
    } else {
      EXPECT_THROW(report(), NoKeyQueued);
      Lines inner{Centred(c.save ? "BODIES NOT SAVED" : "BODIES NOT LOADED", 60), FileLine(target)};
      inner.insert(inner.end(), c.told.begin(), c.told.end());
      inner.insert(inner.end(), {"The bodies in memory are unchanged.", "", PressAnyKey});
      EXPECT_TRUE(RowsAre(7, MessageRows(inner)));
    }

    const bool done = c.told.empty();
    EXPECT_EQ(ReadWholeFile("solar.cvn"), c.save && !done ? oldFile : newFile);
    Lines expectedEntries{"solar.cvn"};
    if (c.staleTempStays) expectedEntries.insert(expectedEntries.begin(), staleTemp);
    EXPECT_EQ(Entries(), expectedEntries);
    if (c.save || !done) EXPECT_EQ(inMemory.Names(), namesBefore);
    else EXPECT_EQ(inMemory.Names().size(), 300u);
  }
}

}  // namespace
