// Test fixtures that give each test a fresh, empty folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The folder `dir` is made under the system's temporary directory and removed
// afterwards with all the test wrote there. mkdtemp gives each run a name of
// its own, so runs by other users, or at the same time, never share a folder.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    dir = pattern;
  }
  void TearDown() override {
    if (dir.empty()) return;
    std::error_code ignored;
    // A test of an unwritable folder takes the owner's rights away.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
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
