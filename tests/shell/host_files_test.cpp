// "Load Bodies" and "Save Bodies" tell the backend about the user's files: a
// backend that keeps them elsewhere (the browser's) brings a file in before it
// is read and hands on one that was written completely, and only then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/host_files.h"
#include "shell/main_menu.h"
#include "shell_screen.h"
#include "support/keys.h"
#include "support/screen.h"
#include "support/whole_file.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

// The headless backend with a store of files of its own beside it.
class StoringBackend : public Backend {
 public:
  explicit StoringBackend(Backend* headless) : headless_(headless) {}
  void Present() override { headless_->Present(); }
  void WaitForInput(int timeoutMs) override { headless_->WaitForInput(timeoutMs); }
  void StartTone(unsigned frequencyHz) override { headless_->StartTone(frequencyHz); }
  void StopTone() override { headless_->StopTone(); }
  void HoldSound(unsigned ms) override { headless_->HoldSound(ms); }
  void ModeChanged() override { headless_->ModeChanged(); }
  void SpeedChanged(int iterationsPerSecond) override { headless_->SpeedChanged(iterationsPerSecond); }
  void StatusChanged() override { headless_->StatusChanged(); }
  bool RunsInRealTime() const override { return headless_->RunsInRealTime(); }
  int MaxPresentsPerSecond() const override { return headless_->MaxPresentsPerSecond(); }
  bool WantsDrawnTexts() const override { return headless_->WantsDrawnTexts(); }
  void FetchFile(const std::string& fileName) override {
    fetched.push_back(fileName);
    if (auto kept = store.find(fileName); kept != store.end())
      std::ofstream(fileName, std::ios::binary) << kept->second;
  }
  void FileWritten(const std::string& fileName) override {
    written.push_back({fileName, ReadWholeFile(fileName)});
  }
  bool SharesCatalogue() const override { return shares; }
  void CatalogueShared(const std::string& path) override { shared.push_back(ReadWholeFile(path)); }
  std::string OfferedCatalogue() override { return offered; }

  bool shares = false;
  std::vector<std::string> shared;
  std::string offered;

  std::map<std::string, std::string> store;
  std::vector<std::string> fetched;
  std::vector<std::pair<std::string, std::string>> written;

 private:
  Backend* headless_;
};

class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("corvalen-host-files-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    HeadlessStart();
    backend_ = std::make_unique<StoringBackend>(CurrentBackend());
    SetBackend(backend_.get());
    InitTextWindows();
  }
  void TearDown() override {
    // The copy a sharing backend was handed lies in the temporary folder.
    if (const std::string shared = CatalogueShareFile(); !shared.empty()) fs::remove(shared);
    SetBackend(nullptr);
    fs::current_path(home_);
    fs::remove_all(folder_);
  }
  // Runs the main menu until it waits for a key the script does not have.
  void RunUntilIdle() { EXPECT_THROW(RunMainMenu(), NoKeyQueued); }

  fs::path home_, folder_;
  std::unique_ptr<StoringBackend> backend_;
};

// The numbers stand in the form a save writes, so loading this text and saving it again must give
// the same bytes.
const char OneBody[] =
    "Vesta\r\n1 ; enabled\r\n14 ; color\r\n"
    " 2.59000000000000E+0020 ; mass\r\n 2.62700000000000E+0005 ; radius\r\n"
    " 1.00000000000000E+0011 ; x position\r\n 0.00000000000000E+0000 ; y position\r\n"
    " 0.00000000000000E+0000 ; z position\r\n 0.00000000000000E+0000 ; x velocity\r\n"
    " 1.90000000000000E+0004 ; y velocity\r\n 0.00000000000000E+0000 ; z velocity\r\n";

// Five Downs lead from item 1 to item 6, "Load Bodies", and the Up to item 5, "Display Data". The
// folder holds no SOLAR.CVN, so Vesta can only have come from the store.
TEST_F(HostFiles, ALoadAsksForTheFileFirstAndReadsWhatTheBackendBroughtIn) {
  backend_->store["KEPT.CVN"] = OneBody;
  // Loaded, then "Display Data": the catalogue holds the body from the store.
  Keys("<Down><Down><Down><Down><Down><Enter>KEPT.CVN<Enter><Up><Enter>");
  RunUntilIdle();
  EXPECT_EQ(backend_->fetched, (std::vector<std::string>{"KEPT.CVN"}));
  EXPECT_TRUE(ScreenHas("Body Name: Vesta"));
}

TEST_F(HostFiles, ANameTheBackendHasNotIsReportedAsMissing) {
  Keys("<Down><Down><Down><Down><Down><Enter>NOWHERE.CVN<Enter>");
  RunUntilIdle();
  EXPECT_EQ(backend_->fetched, (std::vector<std::string>{"NOWHERE.CVN"}));
  EXPECT_TRUE(ScreenHas("BODIES NOT LOADED"));
}

// SOLAR.CVN is put on disk directly and read at start-up without a fetch, which is why the list of
// fetched names must stay empty.
TEST_F(HostFiles, ASaveHandsOnTheWholeFileOnceWritten) {
  std::ofstream("SOLAR.CVN", std::ios::binary) << OneBody;
  Keys("<Down><Down><Down><Down><Down><Down><Enter>OUT.CVN<Enter>");
  RunUntilIdle();
  ASSERT_EQ(backend_->written.size(), 1u);
  EXPECT_EQ(backend_->written[0].first, "OUT.CVN");
  EXPECT_EQ(backend_->written[0].second, std::string(OneBody));
  EXPECT_TRUE(backend_->fetched.empty()) << "a save fetches nothing";
}

TEST_F(HostFiles, AFailedSaveHandsOnNothing) {
  fs::create_directory("TAKEN");  // a name that is a folder cannot be written
  Keys("<Down><Down><Down><Down><Down><Down><Enter>TAKEN<Enter>");
  RunUntilIdle();
  EXPECT_TRUE(ScreenHas("BODIES NOT SAVED"));
  EXPECT_TRUE(backend_->written.empty());
}

// The page keeps the catalogue in its address: after every load, edit and save
// it gets the catalogue as "Save Bodies" writes it, and nothing else changes.
TEST_F(HostFiles, ABackendThatSharesTheCatalogueGetsItAfterEveryLoadEditAndSave) {
  backend_->shares = true;
  std::ofstream("SOLAR.CVN", std::ios::binary) << OneBody;
  std::string ceres = OneBody;
  ceres.replace(0, 5, "Ceres");
  backend_->store["KEPT.CVN"] = ceres;
  // Vesta deleted, KEPT.CVN loaded (and a name that is not there: no copy),
  // the catalogue saved.
  Keys("<Down><Down><Down><Enter><Enter>y<Enter>");
  Keys("<Down><Down><Enter>NOWHERE.CVN<Enter> ");
  Keys("<Enter><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>KEPT.CVN<Enter>");
  Keys("<Down><Enter><Del><Del><Del><Del><Del><Del><Del><Del>OUT.CVN<Enter>");
  RunUntilIdle();
  EXPECT_EQ(backend_->shared, (std::vector<std::string>{"", ceres, ceres}));
  ASSERT_EQ(backend_->written.size(), 1u);
  EXPECT_EQ(backend_->written[0].second, ceres);
}

TEST_F(HostFiles, AnOfferedCatalogueStandsInForTheDefaultOrIsReportedAndTheDefaultIsUsed) {
  struct Case {
    const char* what;
    std::string offered;
    const char* body;  // the body "Display Data" shows
    bool reported;
  };
  std::string ceres = OneBody;
  ceres.replace(0, 5, "Ceres");
  const std::vector<Case> cases = {
      {"a catalogue", ceres, "Body Name: Ceres", false},
      // What the page writes for an address that does not decode.
      {"an address that did not decode", "#c1.not*base64\r\nnot-a-catalogue\r\n", "Body Name: Vesta", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("SOLAR.CVN", std::ios::binary) << OneBody;
    std::ofstream("LINK.CVN", std::ios::binary) << c.offered;
    for (const bool toTheReport : {true, false}) {
      HeadlessStart();
      backend_ = std::make_unique<StoringBackend>(CurrentBackend());
      backend_->offered = "LINK.CVN";
      SetBackend(backend_.get());
      InitTextWindows();
      if (!toTheReport) Keys(std::string(c.reported ? " " : "") + "<Down><Down><Down><Down><Enter>");
      RunUntilIdle();
      if (toTheReport) EXPECT_EQ(ScreenHas("BODIES NOT LOADED") && ScreenHas("LINK.CVN"), c.reported);
      else EXPECT_TRUE(ScreenHas(c.body));
    }
  }
}

}  // namespace
