// "~/" in the body file names the user gives stands for the home folder.
#include "shell/file_names.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/headless.h"
#include "shell/main_menu.h"
#include "shell_screen.h"
#include "support/keys.h"
#include "support/scratch_folder.h"
#include "support/screen.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

// HOME as a test sets it (nullopt: unset), and as it was again afterwards.
class HomeSetTo {
 public:
  explicit HomeSetTo(const std::optional<std::string>& home) {
    if (const char* old = std::getenv("HOME")) saved_ = old;
    if (home) setenv("HOME", home->c_str(), 1);
    else unsetenv("HOME");
  }
  ~HomeSetTo() {
    if (saved_) setenv("HOME", saved_->c_str(), 1);
    else unsetenv("HOME");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(ExpandHome, OnlyALeadingTildeSlashIsTheHomeFolder) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string databaseHome = entry->pw_dir;
  const struct {
    std::optional<std::string> home;
    std::string name, expected;
  } cases[] = {
      {"/home/ann", "~/x.cvn", "/home/ann/x.cvn"},
      {"/home/ann", "~/data/x.cvn", "/home/ann/data/x.cvn"},
      {"/home/ann/", "~/x.cvn", "/home/ann/x.cvn"},
      {"/", "~/x.cvn", "/x.cvn"},
      {"/home/ann", "~/", "/home/ann/"},  // a folder, which the save then refuses by name
      {"/home/ann", "~", "~"},
      {"/home/ann", "~bob/x.cvn", "~bob/x.cvn"},
      {"/home/ann", "x/~/y.cvn", "x/~/y.cvn"},
      {"/home/ann", " ~/x.cvn", " ~/x.cvn"},
      {"/home/ann", "x.cvn", "x.cvn"},
      {"/home/ann", "", ""},
      {std::nullopt, "~/x.cvn", (fs::path(databaseHome) / "x.cvn").string()},
      {"", "~/x.cvn", (fs::path(databaseHome) / "x.cvn").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("HOME=" + c.home.value_or("(unset)") + " name=" + c.name);
    HomeSetTo home(c.home);
    EXPECT_EQ(ExpandHome(c.name), c.expected);
  }
}

// A record cut short still gives its body, the missing fields 0.
const char OneBody[] = "Vesta\r\n1 ; enabled\r\n";

class TildeAtThePrompt : public InScratchFolder {};

TEST_F(TildeAtThePrompt, SavesAndLoadsInTheHomeFolder) {
  fs::create_directory("home");
  HomeSetTo home((dir / "home").string());
  std::ofstream("SOLAR.CVN", std::ios::binary) << OneBody;

  // Save Bodies as "~/kept.cvn"; a report of a failure would wait on the screen.
  HeadlessStart();
  InitTextWindows();
  Keys("<Down><Down><Down><Down><Down><Down><Enter>~/kept.cvn<Enter>");
  EXPECT_THROW(RunMainMenu(), NoKeyQueued);
  EXPECT_FALSE(ScreenHas("BODIES NOT SAVED"));
  std::ifstream saved(dir / "home/kept.cvn", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}).substr(0, 20), OneBody);
  EXPECT_FALSE(fs::exists("~")) << "no folder named \"~\" in the current one";

  // With no catalogue of its own, Load Bodies "~/kept.cvn", then Display Data.
  fs::remove("SOLAR.CVN");
  HeadlessStart();
  InitTextWindows();
  Keys("<Down><Down><Down><Down><Down><Enter>~/kept.cvn<Enter><Up><Enter>");
  EXPECT_THROW(RunMainMenu(), NoKeyQueued);
  EXPECT_FALSE(ScreenHas("BODIES NOT LOADED"));
  EXPECT_TRUE(ScreenHas("Body Name: Vesta"));
}

}  // namespace
