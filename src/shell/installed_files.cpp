#include "shell/installed_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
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
    if (fs::is_regular_file(path, error) && FileCallsInUse().access(path.c_str(), R_OK) == 0)
      return path.string();
  }
  return {};
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The example of the folder whose name differs from `name` in case only;
// of several, the first in byte order, so that the choice does not depend on
// the order the folder lists them in. Empty for none.
std::string ExampleInAnyCase(std::string_view name, const fs::path& folder) {
  std::error_code error;
  std::string found;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    if (SameIgnoringCase(candidate, name) && (found.empty() || candidate < found) &&
        !FindDataFile(candidate, {folder.string()}).empty())
      found = candidate;
  }
  return found.empty() ? found : (folder / found).string();
}

}  // namespace

std::string CataloguePath(const std::string& name, const std::vector<std::string>& dataFolders) {
  std::error_code error;
  if (name.find('/') != std::string::npos || fs::exists(fs::symlink_status(name, error))) return name;
  std::vector<std::string> examples;
  for (const std::string& folder : dataFolders)
    examples.push_back((fs::path(folder) / ExamplesFolder).string());
  if (std::string path = FindDataFile(name, examples); !path.empty()) return path;
  for (const std::string& folder : examples)
    if (std::string path = ExampleInAnyCase(name, folder); !path.empty()) return path;
  return name;
}
