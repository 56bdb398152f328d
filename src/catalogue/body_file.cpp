#include "catalogue/body_file.h"

#include <cstring>
#include <memory>

#include "catalogue/file_replacement.h"
#include "catalogue/text_file.h"

namespace {

constexpr int RealWidth = 23;

// The eight reals of a record, in file order, with the comments behind them.
struct RealField {
  double Body::*field;
  const char* comment;
};
constexpr RealField RealFields[] = {
    {&Body::mass, " ; mass"},           {&Body::radius, " ; radius"},
    {&Body::x, " ; x position"},        {&Body::y, " ; y position"},
    {&Body::z, " ; z position"},        {&Body::vx, " ; x velocity"},
    {&Body::vy, " ; y velocity"},       {&Body::vz, " ; z velocity"},
};

// Queries the I/O status after a read; a nonzero one ends the reading and says
// where the file is broken.
bool ReadWentWell(TextFile& file, LoadResult& result) {
  const uint16_t status = IoResult(file);
  if (status == 0) return true;
  result.status = LoadStatus::Broken;
  if (status == IoBadNumber) {
    result.line = file.tokenLine;
    result.offendingText = file.token;
    result.reason = "This is not a number in the body file's form.";
  } else {
    result.line = file.line;
    result.reason = std::string("Reading failed: ") + std::strerror(file.faultErrno);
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

// Reads every record into `fresh`; false when the file is broken.
bool ReadRecords(TextFile& file, BodyList& fresh, LoadResult& result) {
  while (!AtEndMark(file)) {
    std::unique_ptr<Body> body = ReadRecord(file, result);
    if (body == nullptr) return false;
    BodyNode* node = AppendNode(fresh);
    node->label = body->name;
    node->body = body.release();
  }
  return ReadWentWell(file, result);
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

LoadResult LoadBodies(std::string_view fileName, BodyList& list) {
  LoadResult result;
  result.fileName = fileName;
  TextFile file;
  if (!OpenForReading(file, result.fileName, result.reason)) {
    result.status = LoadStatus::CannotOpen;
    return result;
  }
  // The records go into a list of their own, so that a file found broken
  // half-way leaves the catalogue the user had.
  BodyList fresh = nullptr;
  const bool complete = ReadRecords(file, fresh, result);
  CloseTextFile(file);
  if (!complete) {
    ReleaseList(fresh);
    return result;
  }
  ReleaseList(list);
  list = fresh;
  WindToLast(list);
  return result;
}

SaveResult SaveBodies(std::string_view fileName, BodyList& list) {
  SaveResult result;
  result.fileName = fileName;
  RewindList(list);
  FileReplacement replacement;
  if (!BeginReplacement(fileName, replacement, result.reason)) {
    result.status = SaveStatus::CannotCreate;
    return result;
  }
  TextFile file;
  AttachForWriting(file, replacement.fd);
  for (const BodyNode* node = list; node != nullptr; node = node->next)
    if (node->body != nullptr) WriteRecord(file, *node->body);
  FlushTextFile(file);
  file.fd = -1;  // the replacement closes it
  if (IoResult(file) != 0) {
    AbandonReplacement(replacement);
    result.status = SaveStatus::WriteFailed;
    result.reason = std::strerror(file.faultErrno);
    return result;
  }
  if (!CommitReplacement(replacement, result.reason)) result.status = SaveStatus::WriteFailed;
  return result;
}
