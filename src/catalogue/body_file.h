// The body file: eleven lines per body with field comments, CR LF line ends.
#pragma once
#include <string>
#include <string_view>

#include "catalogue/body_list.h"

enum class LoadStatus { Loaded, CannotOpen, Broken };
struct LoadResult {
  LoadStatus status = LoadStatus::Loaded;
  std::string fileName;
  long line = 0;             // Broken: the 1-based line of the bad token
  std::string offendingText; // Broken: the token that is not a number (cut for display)
  std::string reason;        // CannotOpen / Broken: why, in words for the user
};

// Reads the file into a new list that replaces the catalogue. A file that
// cannot be opened, or that is broken, leaves the catalogue as it was.
LoadResult LoadBodies(std::string_view fileName, BodyList& list);

enum class SaveStatus { Saved, CannotCreate, WriteFailed };
struct SaveResult {
  SaveStatus status = SaveStatus::Saved;
  std::string fileName;
  std::string reason;  // why it failed, in words for the user
};

// Writes every body, first to last; the handle is left on the first node. The
// existing file is replaced only once the new one is safely written.
SaveResult SaveBodies(std::string_view fileName, BodyList& list);
