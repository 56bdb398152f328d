// A test fixture that runs each test in a fresh, empty folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The folder is made under the system's temporary directory and is the
// current directory while the test runs; afterwards the old current directory
// is back and the folder is gone with all the test wrote there. mkdtemp gives
// each run a name of its own, so runs by other users, or at the same time,
// never share a folder.
class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path home_, folder_;
};
