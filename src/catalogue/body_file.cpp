#include "catalogue/body_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "catalogue/file_replacement.h"

namespace {

constexpr int RealWidth = 23;
const char NoMemoryReason[] = "There is not enough memory for the bodies of this file.";

// The eight reals of a record, in file order, with the comments behind them.
struct RealField {
  double Body::*field;
  const char* comment;
};
// clang-format off
constexpr RealField RealFields[] = {
    {&Body::mass, " ; mass"},           {&Body::radius, " ; radius"},
    {&Body::x, " ; x position"},        {&Body::y, " ; y position"},
    {&Body::z, " ; z position"},        {&Body::vx, " ; x velocity"},
    {&Body::vy, " ; y velocity"},       {&Body::vz, " ; z velocity"},
};
// clang-format on

// Queries the I/O status after a read; a nonzero one ends the reading and says
// where the file is broken.
bool ReadWentWell(TextFile& file, LoadResult& result) {
  const uint16_t status = IoResult(file);
  if (status == 0) return true;
  result.status = LoadStatus::Broken;
  result.line = file.line;
  switch (status) {
    case IoBadNumber:
    case IoNumberOutOfRange:
      result.line = file.tokenLine;
      result.offendingText = file.token;
      result.reason = status == IoBadNumber ? "This is not a number in the body file's form."
                                            : "This number is out of range.";
      break;
    case IoFileShrank: result.reason = "The file changed during the load: it got shorter."; break;
    default: result.reason = std::string("Reading failed: ") + std::strerror(file.faultErrno);
  }
  return false;
}

// Reads one record of eleven lines. Missing fields stay 0 (the name empty):
// at the end of the file every reader gives 0 without an error.
std::unique_ptr<Body> ReadRecord(TextFile& file, LoadResult& result) {
  auto body = std::make_unique<Body>();
  body->name = ReadLineText(file, NameCapacity);
  if (!ReadWentWell(file, result)) return nullptr;

  // Flag and colour keep the low 8 bits of the integer written there.
  body->enabled = uint8_t(uint32_t(ReadInt(file))) != 0;
  if (!ReadWentWell(file, result)) return nullptr;
  SkipLine(file);
  body->colour = uint8_t(uint32_t(ReadInt(file)));
  if (!ReadWentWell(file, result)) return nullptr;
  SkipLine(file);
  for (const RealField& real : RealFields) {
    (*body).*real.field = ReadReal(file);
    if (!ReadWentWell(file, result)) return nullptr;
    SkipLine(file);
  }
  // A read fault while skipping a comment also breaks the file.
  if (!ReadWentWell(file, result)) return nullptr;
  return body;
}

// The bodies read so far go; the catalogue the user had stays.
void GiveUp(BodyFileLoad& load) {
  ReleaseList(load.fresh);
  CloseTextFile(load.file);
  load.finished = true;
}

void RunOutOfMemory(BodyFileLoad& load) {
  GiveUp(load);
  load.result.status = LoadStatus::Broken;
  load.result.line = load.file.line;
  load.result.offendingText.clear();
  load.result.reason = NoMemoryReason;
}

void WriteRecord(TextFile& file, const Body& body) {
  WriteText(file, body.name);
  WriteLineEnd(file);
  WriteText(file, body.enabled ? "1 ; enabled" : "0 ; disabled");
  WriteLineEnd(file);
  WriteInt(file, body.colour, 0);
  WriteText(file, " ; color");
  WriteLineEnd(file);
  for (const RealField& real : RealFields) {
    WriteReal(file, body.*real.field, RealWidth);
    WriteText(file, real.comment);
    WriteLineEnd(file);
  }
}

}  // namespace

bool BeginLoad(std::string_view fileName, BodyFileLoad& load) {
  load.fresh = nullptr;
  load.finished = false;
  load.result = LoadResult{};
  try {
    load.result.fileName = fileName;
    if (!OpenForReading(load.file, load.result.fileName, load.result.reason)) {
      load.result.status = LoadStatus::CannotOpen;
      load.finished = true;
      return false;
    }
  } catch (const std::bad_alloc&) {
    RunOutOfMemory(load);
    return false;
  }
  return true;
}

bool ContinueLoad(BodyFileLoad& load, size_t records) {
  if (load.finished) return false;
  // The records go into a list of their own, so that a file found broken
  // half-way, or too big for the memory, leaves the catalogue the user had.
  try {
    for (size_t done = 0; done < records; ++done) {
      if (AtEndMark(load.file)) {
        // The end may have been a read fault or a file cut short.
        if (ReadWentWell(load.file, load.result)) {
          CloseTextFile(load.file);
          load.finished = true;
        } else {
          GiveUp(load);
        }
        return false;
      }
      std::unique_ptr<Body> body = ReadRecord(load.file, load.result);
      if (body == nullptr) {
        GiveUp(load);
        return false;
      }
      BodyNode* node = AppendNode(load.fresh);
      node->body = body.release();
      node->label = node->body->name;
    }
  } catch (const std::bad_alloc&) {
    RunOutOfMemory(load);
    return false;
  }
  return true;
}

int LoadPercent(const BodyFileLoad& load) {
  const TextFile& file = load.file;
  if (load.finished) return 100;
  if (file.sizeAtOpen <= 0) return 0;
  const int64_t taken = file.bytesRead - int64_t(file.bufferEnd - file.bufferStart);
  return int(std::clamp<int64_t>(taken * 100 / file.sizeAtOpen, 0, 100));
}

LoadResult FinishLoad(BodyFileLoad& load, BodyList& list) {
  if (load.result.status == LoadStatus::Loaded) {
    ReleaseList(list);
    list = load.fresh;
    WindToLast(list);
  }
  load.fresh = nullptr;
  return std::move(load.result);
}

LoadResult LoadBodies(std::string_view fileName, BodyList& list) {
  BodyFileLoad load;
  if (BeginLoad(fileName, load))
    while (ContinueLoad(load, SIZE_MAX)) {}
  return FinishLoad(load, list);
}

bool BeginSave(std::string_view fileName, BodyList& list, BodyFileSave& save) {
  save = BodyFileSave{};
  save.result.fileName = fileName;
  RewindList(list);
  save.next = list;
  for (const BodyNode* node = list; node != nullptr; node = node->next) ++save.total;
  if (!BeginReplacement(fileName, save.replacement, save.result.reason)) {
    save.result.status =
        save.replacement.folderNotWritable ? SaveStatus::FolderNotWritable : SaveStatus::CannotCreate;
    save.finished = true;
    return false;
  }
  AttachForWriting(save.file, save.replacement.fd);
  return true;
}

bool ContinueSave(BodyFileSave& save, size_t records) {
  if (save.finished) return false;
  for (size_t done = 0; done < records && save.next != nullptr; ++done, ++save.written) {
    if (save.next->body != nullptr) WriteRecord(save.file, *save.next->body);
    save.next = save.next->next;
  }
  // A write fault blocks every further write: nothing is gained by going on.
  if (save.next != nullptr && save.file.ioStatus == 0) return true;
  save.finished = true;
  return false;
}

int SavePercent(const BodyFileSave& save) {
  if (save.finished) return 100;
  if (save.total == 0) return 0;
  return int(save.written * 100 / save.total);
}

SaveResult FinishSave(BodyFileSave& save) {
  if (save.result.status != SaveStatus::Saved) return std::move(save.result);
  FlushTextFile(save.file);
  save.file.fd = -1;  // the replacement closes it
  if (IoResult(save.file) != 0) {
    AbandonReplacement(save.replacement);
    save.result.status = SaveStatus::WriteFailed;
    save.result.reason = std::strerror(save.file.faultErrno);
  } else if (!CommitReplacement(save.replacement, save.result.reason)) {
    save.result.status = SaveStatus::WriteFailed;
  }
  return std::move(save.result);
}

SaveResult SaveBodies(std::string_view fileName, BodyList& list) {
  BodyFileSave save;
  if (BeginSave(fileName, list, save))
    while (ContinueSave(save, SIZE_MAX)) {}
  return FinishSave(save);
}
