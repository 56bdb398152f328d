#include "platform/program_environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The executable's folder (the build tree), not the current directory (the
// tests run in the source tree).
TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::path(folder).is_absolute());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "platform_tests"));
}

}  // namespace
