// The catalogue at start-up: a file the user named, the default file of the
// current directory, and the installed copy that stands in for a missing
// default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/installed_files.h"
#include "shell/main_menu.h"
#include "shell_screen.h"
#include "support/failing_file_calls.h"
#include "support/screen.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

// A one-body file whose body is known by its name.
std::string BodyFile(const std::string& name) {
  return name +
         "\r\n1 ; enabled\r\n14 ; color\r\n 1.0E+0030 ; mass\r\n 7.0E+0008 ; radius\r\n"
         " 0.0 ; x position\r\n 0.0 ; y position\r\n 0.0 ; z position\r\n"
         " 0.0 ; x velocity\r\n 0.0 ; y velocity\r\n 0.0 ; z velocity\r\n";
}
const char BrokenFile[] = "Sun\r\n1 ; enabled\r\n14 ; color\r\nheavy ; mass\r\n";

class StartCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("corvalen-start-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "installed");
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(folder_);
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path home_, folder_;
};

TEST_F(StartCatalogueTest, WhichFileIsLoadedAndWhatIsReported) {
  struct Case {
    const char* what;
    const char* cwdDefault;  // SOLAR.CVN in the current directory: nullptr none, "/" a folder
    const char* named;       // the file on the command line, nullptr for none
    const char* namedText;   // its content, nullptr for no such file
    bool installed;          // an installed copy ("Vulcan") stands by
    const char* shown;       // the first body of the data report, nullptr for an empty catalogue
    const char* report;      // a line of the report at start-up, nullptr for none
  };
  // clang-format off
  const Case cases[] = {
      {"default of the current directory", "Sun", nullptr, nullptr, true, "Sun", nullptr},
      {"no default: the installed copy", nullptr, nullptr, nullptr, true, "Vulcan", nullptr},
      {"no default and none installed: empty, in silence", nullptr, nullptr, nullptr, false, nullptr, nullptr},
      {"a folder named like the default is not replaced", "/", nullptr, nullptr, true, nullptr, nullptr},
      {"a named file, in place of the default", "Sun", "mine.cvn", "Ceres", true, "Ceres", nullptr},
      {"a missing named file is reported, nothing stands in", "Sun", "gone.cvn", nullptr, true, nullptr,
       "The file could not be opened."},
      {"a broken named file is reported", nullptr, "broken.cvn", BrokenFile, true, nullptr,
       "The file is broken at line 4, at:"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("SOLAR.CVN");
    if (c.cwdDefault && std::string(c.cwdDefault) == "/") fs::create_directory("SOLAR.CVN");
    else if (c.cwdDefault) Write("SOLAR.CVN", BodyFile(c.cwdDefault));
    if (c.named && c.namedText) Write(c.named, c.namedText);
    fs::remove("installed/SOLAR.CVN");
    if (c.installed) Write("installed/SOLAR.CVN", BodyFile("Vulcan"));

    StartCatalogue start;
    if (c.named) {
      start.fileName = c.named;
      start.named = true;
    }
    start.fallback = FindDataFile("SOLAR.CVN", {(folder_ / "installed").string()});

    HeadlessStart();
    InitTextWindows();
    EXPECT_THROW(RunMainMenu(start), NoKeyQueued);
    if (c.report) {
      EXPECT_TRUE(ScreenHas("BODIES NOT LOADED"));
      EXPECT_TRUE(ScreenHas(c.report));
      EXPECT_TRUE(ScreenHas(c.named));
    } else {
      EXPECT_FALSE(ScreenHas("BODIES NOT LOADED"));
    }

    // "Display Data" pages through the catalogue; an empty one shows no page.
    HeadlessStart();
    InitTextWindows();
    if (c.report) HeadlessKey(' ');  // the report waits for a key before the menu
    for (int i = 0; i < 4; ++i) HeadlessExtendedKey(ScanDown);
    HeadlessKey(KeyEnter);
    EXPECT_THROW(RunMainMenu(start), NoKeyQueued);
    if (c.shown) {
      EXPECT_TRUE(ScreenHas(c.shown)) << "the first page names " << c.shown;
    } else {
      for (const char* name : {"Sun", "Vulcan", "Ceres"}) EXPECT_FALSE(ScreenHas(name)) << name;
    }
    if (c.named) fs::remove(c.named);
  }
}

TEST_F(StartCatalogueTest, InstalledFilesAreFoundBesideTheProgramFirst) {
  fs::create_directories("prefix/bin");
  fs::create_directories("prefix/share/corvalen");
  fs::create_directories("configured");
  const std::string bin = (folder_ / "prefix/bin").string();
  const std::string beside = (folder_ / "prefix/share/corvalen").string();
  const std::string configured = (folder_ / "configured").string();

  const std::vector<std::string> folders = DataFolders(bin, "../share/corvalen", configured);
  ASSERT_EQ(folders, (std::vector<std::string>{beside, configured})) << "normalised, in this order";
  EXPECT_EQ(DataFolders("", "../share/corvalen", configured), std::vector<std::string>{configured})
      << "an unknown program folder leaves only the configured one";
  EXPECT_EQ(DataFolders(bin, "../share/corvalen", ""), std::vector<std::string>{beside});

  EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), "") << "in neither";
  Write(configured + "/SOLAR.CVN", BodyFile("Vulcan"));
  EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), configured + "/SOLAR.CVN");
  fs::create_directory(beside + "/SOLAR.CVN");
  EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), configured + "/SOLAR.CVN") << "a folder is no file";
  fs::remove(beside + "/SOLAR.CVN");
  Write(beside + "/SOLAR.CVN", BodyFile("Sun"));
  EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), beside + "/SOLAR.CVN") << "beside the program first";
  {
    // Unreadable to this user (whom root's rights would hide).
    FailingFileCalls unreadable({FileCall::Access, 1, EACCES});
    EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), configured + "/SOLAR.CVN")
        << "an unreadable file is passed over";
  }
  FailingFileCalls noneReadable({FileCall::Access, 1, EACCES, 2});
  EXPECT_EQ(FindDataFile("SOLAR.CVN", folders), "");
}

TEST_F(StartCatalogueTest, BareNamesNotHereStandForTheInstalledExamples) {
  const fs::path beside = folder_ / "beside", configured = folder_ / "configured";
  for (const fs::path& data : {beside, configured}) fs::create_directories(data / "examples");
  Write(beside / "examples/MOON.CVN", BodyFile("Moon"));
  Write(configured / "examples/MOON.CVN", BodyFile("Another moon"));
  Write(configured / "examples/FLYBY.CVN", BodyFile("Comet"));
  Write(configured / "examples/HERE.CVN", BodyFile("Installed"));
  Write("HERE.CVN", BodyFile("Here"));
  fs::create_directory("DIR.CVN");
  Write(configured / "examples/DIR.CVN", BodyFile("Installed"));
  const std::vector<std::string> folders = {beside.string(), configured.string()};
  struct Case {
    const char* what;
    const char* name;
    std::string read;
  };
  const Case cases[] = {
      {"from the first data folder that has it", "MOON.CVN", (beside / "examples/MOON.CVN").string()},
      {"from a later one", "FLYBY.CVN", (configured / "examples/FLYBY.CVN").string()},
      {"in any case", "flyby.cvn", (configured / "examples/FLYBY.CVN").string()},
      {"no example has it: the name itself", "MARS.CVN", "MARS.CVN"},
      {"a name with a folder is the user's", "./MOON.CVN", "./MOON.CVN"},
      {"a file of the current directory comes first", "HERE.CVN", "HERE.CVN"},
      {"and so does anything there, a folder too", "DIR.CVN", "DIR.CVN"},
  };
  for (const Case& c : cases) EXPECT_EQ(CataloguePath(c.name, folders), c.read) << c.what;
  EXPECT_EQ(CataloguePath("MOON.CVN", {}), "MOON.CVN") << "no data folders";
}

TEST_F(StartCatalogueTest, ExamplesLoadByNameAndSaveToTheCurrentDirectory) {
  fs::create_directories("installed/examples");
  Write("installed/examples/FLYBY.CVN", BodyFile("Comet"));
  StartCatalogue start;
  start.dataFolders = {(folder_ / "installed").string()};
  const auto displayData = [] {
    HeadlessExtendedKey(ScanUp);
    HeadlessKey(KeyEnter);
  };

  SCOPED_TRACE("corvalen flyby.cvn");
  start.fileName = "flyby.cvn";
  start.named = true;
  HeadlessStart();
  InitTextWindows();
  for (int i = 0; i < 5; ++i) HeadlessExtendedKey(ScanDown);
  displayData();
  EXPECT_THROW(RunMainMenu(start), NoKeyQueued);
  EXPECT_TRUE(ScreenHas("Comet"));

  SCOPED_TRACE("\"Load Bodies\" of FLYBY.CVN, then \"Save Bodies\" of it");
  start = StartCatalogue{};
  start.dataFolders = {(folder_ / "installed").string()};
  HeadlessStart();
  InitTextWindows();
  for (int i = 0; i < 5; ++i) HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
  HeadlessType("FLYBY.CVN\r");
  HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
  HeadlessType("FLYBY.CVN\r");
  HeadlessExtendedKey(ScanUp);
  displayData();
  EXPECT_THROW(RunMainMenu(start), NoKeyQueued);
  EXPECT_TRUE(ScreenHas("Comet"));
  std::ifstream saved("FLYBY.CVN", std::ios::binary);
  EXPECT_TRUE(saved.good()) << "saved into the current directory";
  std::ifstream installed("installed/examples/FLYBY.CVN", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}), BodyFile("Comet"))
      << "the example is untouched";
}

}  // namespace
