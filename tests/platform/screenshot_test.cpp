/*
 * Checks which screenshot name comes next as a fresh temporary directory gains files.
 */
#include "platform/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Screenshot, NextNameIsTheFirstFreeOfTheSeries) {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/corvalen-shots-XXXXXX";
  const std::filesystem::path directory = mkdtemp(pattern);
  EXPECT_EQ(NextScreenshotName(directory), "corvalen-001.png");
  std::ofstream(directory / "corvalen-001.png") << "x";
  std::ofstream(directory / "corvalen-003.png") << "x";
  EXPECT_EQ(NextScreenshotName(directory), "corvalen-002.png");  // a gap is filled
  std::ofstream(directory / "corvalen-002.png") << "x";
  EXPECT_EQ(NextScreenshotName(directory), "corvalen-004.png");
  // Reached even after a mismatch, since EXPECT_EQ does not end the test.
  std::filesystem::remove_all(directory);
}

}  // namespace
