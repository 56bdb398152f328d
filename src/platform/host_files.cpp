// The user's files, passed on to the backend.
#include "platform/host_files.h"

#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/journal.h"

void FetchFileToRead(const std::string& fileName) {
  if (Backend* backend = CurrentBackend()) backend->FetchFile(fileName);
}

void HandOnWrittenFile(const std::string& fileName) {
  if (Backend* backend = CurrentBackend()) backend->FileWritten(fileName);
}

std::string FileToRead(const std::string& fileName, const std::string& path) {
  if (!ReplayingJournal()) FetchFileToRead(path);
  return JournalFileToRead(fileName, path);
}

std::string UserFolder() {
  std::string folder = JournalFolder();
  if (!folder.empty()) return folder;
  std::error_code error;
  folder = std::filesystem::current_path(error).string();
  return error ? std::string() : folder;
}
