// The body file: eleven lines per body with field comments, CR LF line ends.
#pragma once
#include <string>
#include <string_view>

#include "catalogue/body_list.h"
#include "catalogue/file_replacement.h"
#include "catalogue/text_file.h"

enum class LoadStatus { Loaded, CannotOpen, Broken };
struct LoadResult {
  LoadStatus status = LoadStatus::Loaded;
  std::string fileName;
  long line = 0;              // Broken: the 1-based line of the bad token
  std::string offendingText;  // Broken: the token that is not a number (cut for display)
  std::string reason;         // CannotOpen / Broken: why, in words for the user
};

// Reads the file into a new list that replaces the catalogue. A file that
// cannot be opened, that is broken, that changes while it is read or that needs
// more memory than there is leaves the catalogue as it was.
LoadResult LoadBodies(std::string_view fileName, BodyList& list);

// The same load in steps of a few records, so that whoever waits for a big file
// can be shown how far it has come. Each step is BeginLoad, then ContinueLoad
// until it gives false, then FinishLoad, which alone touches the catalogue.
struct BodyFileLoad {
  TextFile file;
  BodyList fresh = nullptr;  // the records read so far
  LoadResult result;
  bool finished = false;
};
// Opens the file; false when there is nothing to read (FinishLoad still says why).
bool BeginLoad(std::string_view fileName, BodyFileLoad& load);
// Reads up to `records` more records; false once the file is read to its end
// or has been found broken.
bool ContinueLoad(BodyFileLoad& load, size_t records);
// How much of the file has been read, 0 to 100.
int LoadPercent(const BodyFileLoad& load);
// Pre: ContinueLoad has given false (or BeginLoad did). A complete file
// replaces the catalogue; otherwise the catalogue stays as it was.
LoadResult FinishLoad(BodyFileLoad& load, BodyList& list);

// FolderNotWritable: the file exists and may be writable, but its folder takes
// no new file, so it cannot be replaced without the risk of losing it.
enum class SaveStatus { Saved, CannotCreate, FolderNotWritable, WriteFailed };
struct SaveResult {
  SaveStatus status = SaveStatus::Saved;
  std::string fileName;
  std::string reason;  // why it failed, in words for the user
};

// Writes every body, first to last; the handle is left on the first node. The
// existing file is replaced only once the new one is safely written.
SaveResult SaveBodies(std::string_view fileName, BodyList& list);

// The same save in steps, as the load above: BeginSave, then ContinueSave
// until it gives false, then FinishSave, which alone replaces the file. The
// list must stay as it is until FinishSave.
struct BodyFileSave {
  FileReplacement replacement;
  TextFile file;
  const BodyNode* next = nullptr;  // the next body to write
  size_t written = 0, total = 0;   // bodies
  SaveResult result;
  bool finished = false;
};
// Rewinds the list and creates the temporary file; false when there is nothing
// to write into (FinishSave still says why).
bool BeginSave(std::string_view fileName, BodyList& list, BodyFileSave& save);
// Writes up to `records` more bodies; false once all are written or writing failed.
bool ContinueSave(BodyFileSave& save, size_t records);
// How much of the catalogue has been written, 0 to 100.
int SavePercent(const BodyFileSave& save);
// Pre: ContinueSave has given false (or BeginSave did).
SaveResult FinishSave(BodyFileSave& save);
