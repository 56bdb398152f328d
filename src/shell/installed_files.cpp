#include "shell/installed_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "catalogue/file_calls.h"

namespace fs = std::filesystem;

std::vector<std::string> DataFolders(const std::string& programFolder, std::string_view fromProgram,
                                     std::string_view configured) {
  std::vector<std::string> folders;
  if (!programFolder.empty() && !fromProgram.empty())
    folders.push_back((fs::path(programFolder) / fromProgram).lexically_normal().string());
  if (!configured.empty()) folders.emplace_back(configured);
  return folders;
}

std::string FindDataFile(std::string_view name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const fs::path path = fs::path(folder) / name;
    std::error_code error;
    if (fs::is_regular_file(path, error) && FileCallsInUse().access(path.c_str(), R_OK) == 0) return path.string();
  }
  return {};
}
