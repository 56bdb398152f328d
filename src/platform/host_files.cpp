// The user's files, passed on to the backend.
#include "platform/host_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/journal.h"

namespace {

// Only through FileToRead, so that the journal sees every file the user read.
void FetchFileToRead(const std::string& fileName) {
  if (Backend* backend = CurrentBackend()) backend->FetchFile(fileName);
}

}  // namespace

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

std::string CatalogueShareFile() {
  const Backend* backend = CurrentBackend();
  if (!backend || !backend->SharesCatalogue()) return {};
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return ((error ? std::filesystem::path("/tmp") : folder) /
          ("corvalen-shared-" + std::to_string(getpid()) + ".cvn"))
      .string();
}

void ShareCatalogueFile(const std::string& path) {
  if (Backend* backend = CurrentBackend()) backend->CatalogueShared(path);
}

std::string OfferedStartCatalogue() {
  Backend* backend = CurrentBackend();
  return backend ? backend->OfferedCatalogue() : std::string();
}
