// Files of the source tree that tests read (the shipped catalogue, golden
// tables).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A file by its path from the root of the source tree: below
// CORVALEN_SOURCE_DIR, which ctest sets, else two folders up, from the folder
// of tests/ that a test program is run in by hand.
inline std::string SourcePath(const std::string& fromRoot) {
  const char* root = std::getenv("CORVALEN_SOURCE_DIR");
  return (std::filesystem::path(root != nullptr ? root : "../..") / fromRoot).string();
}
