// Test fixtures that give each test a fresh, empty folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// True when everyone may search every folder from the root down to `folder`,
// so that a process of another user reaches what lies inside; else `closed`
// names the first folder that stops it.
inline bool EveryUserReaches(const std::filesystem::path& folder, std::string& closed) {
  std::filesystem::path walked;
  for (const auto& part : std::filesystem::absolute(folder)) {
    walked /= part;
    struct stat status {};
    if (stat(walked.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
      closed = walked.string();
      return false;
    }
  }
  return true;
}

// The folder `dir` is made under the system's temporary directory and removed
// afterwards with all the test wrote there. mkdtemp gives each run a name of
// its own, so runs by other users, or at the same time, never share a folder.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeFolderIn(std::filesystem::temp_directory_path()); }
  void TearDown() override { Remove(dir); }

  // For a test that runs a part of itself as another user: the folder made
  // afresh where every folder above it is open to everyone (the system's
  // temporary folder, else /tmp or /var/tmp), since a TMPDIR inside a private
  // home hides it from that user; the current directory follows it. Empty on
  // success, else why no such place was found, for the test to skip with.
  std::string MoveWhereEveryUserReaches() {
    std::string why = "no folder every user can reach for the scratch folder:";
    for (const std::filesystem::path& base :
         {std::filesystem::temp_directory_path(), std::filesystem::path("/tmp"),
          std::filesystem::path("/var/tmp")}) {
      std::string closed;
      if (!EveryUserReaches(base, closed)) {
        why += " " + closed + " is closed to others;";
        continue;
      }
      const std::filesystem::path moved = MakeFolderIn(base);
      if (moved.empty()) return why + " " + base.string() + " takes no new folder";
      std::error_code ignored;
      if (std::filesystem::current_path(ignored) == dir) std::filesystem::current_path(moved, ignored);
      Remove(dir);
      dir = moved;
      return "";
    }
    return why;
  }

  // The names in the folder, sorted, to see that nothing was left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;

 private:
  static std::filesystem::path MakeFolderIn(const std::filesystem::path& base) {
    std::string pattern = (base / "corvalen-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no scratch folder " << pattern;
      return {};
    }
    return pattern;
  }
  static void Remove(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A test of an unwritable folder takes the owner's rights away, from the
    // scratch folder or one inside it; only root removes what lies in such a
    // folder without them. Each folder gets them back before it is entered.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator
             walk(folder, fs::directory_options::skip_permission_denied, ignored),
         end;
         walk != end; walk.increment(ignored)) {
      if (walk->is_directory(ignored) && !walk->is_symlink(ignored))
        fs::permissions(walk->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ignored);
  }
};

// The same folder, and the current directory while the test runs; afterwards
// the old current directory is back.
class InScratchFolder : public ScratchFolderTest {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    ScratchFolderTest::SetUp();
    if (!dir.empty()) std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
    ScratchFolderTest::TearDown();
  }
  std::filesystem::path home_;
};
