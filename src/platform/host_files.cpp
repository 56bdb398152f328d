// The user's files, passed on to the backend.
#include "platform/host_files.h"

#include "platform/backend.h"

void FetchFileToRead(const std::string& fileName) {
  if (Backend* backend = CurrentBackend()) backend->FetchFile(fileName);
}

void HandOnWrittenFile(const std::string& fileName) {
  if (Backend* backend = CurrentBackend()) backend->FileWritten(fileName);
}
