#include "shell/file_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::string ExpandHome(std::string_view fileName) {
  if (!fileName.starts_with("~/")) return std::string(fileName);
  std::string home = HomeFolder();
  if (home.empty()) return std::string(fileName);
  // "~/x" in a home of "/" or "/home/u/" names "/x" and "/home/u/x".
  while (!home.empty() && home.back() == '/') home.pop_back();
  return home + std::string(fileName.substr(1));
}
