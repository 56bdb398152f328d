// Text files read and written a character at a time through a fixed buffer,
// with one I/O status that blocks every further read and write until it is
// queried. The number readers and writers of the body file live here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint16_t IoReadFault = 100;
constexpr uint16_t IoWriteFault = 101;
constexpr uint16_t IoBadNumber = 106;
// A token in the form of a number whose value its type cannot hold.
constexpr uint16_t IoNumberOutOfRange = 201;
// The file came to its end before the size it had when it was opened: it was
// cut short while being read, and what was read is not what the user saved.
constexpr uint16_t IoFileShrank = 202;

// Only the longest number a token may hold is converted; the rest of a longer
// token is read and dropped, so memory stays the same whatever the line.
constexpr size_t RealTokenLength = 64;
constexpr size_t IntTokenLength = 32;

struct TextFile {
  int fd = -1;
  bool writing = false;
  uint16_t ioStatus = 0;
  int faultErrno = 0;  // the system's reason for a read or write fault
  // Reading: Ctrl-Z or the physical end was met, and nothing more is read.
  bool ended = false;
  // The last character taken was a CR, so an LF behind it ends no new line.
  bool afterCr = false;
  long line = 1;           // the line of the next character to be read
  long tokenLine = 0;      // the line on which the last number token began
  int64_t sizeAtOpen = 0;  // reading: the file's size when it was opened
  int64_t bytesRead = 0;   // reading: taken from the file so far
  std::string token;       // the converted part of the last number token
  std::vector<char> buffer;
  size_t bufferStart = 0, bufferEnd = 0;
};

// Opens an existing regular file for reading; a directory, device or FIFO is
// refused without blocking. On failure `reason` says why and the file is closed.
bool OpenForReading(TextFile& file, const std::string& path, std::string& reason);
// Writes through an open descriptor; the file takes it over.
void AttachForWriting(TextFile& file, int fd);
// Writes out what is buffered (a fault sets the I/O status).
void FlushTextFile(TextFile& file);
// Flushes a file being written, then closes it. A failing close of a file being
// written is a write fault.
void CloseTextFile(TextFile& file);
// The I/O status; querying it clears it.
uint16_t IoResult(TextFile& file);

// True when the next character is the end mark (Ctrl-Z or the physical end).
bool AtEndMark(TextFile& file);
// The rest of the current line, at most `capacity` characters kept; the line
// end (CR, CR LF or a lone LF) is taken too.
std::string ReadLineText(TextFile& file, size_t capacity);
// Passes over the rest of the current line and its line end.
void SkipLine(TextFile& file);
// The next number token, across blanks and line ends; 0 at the end of the file.
// A token that is not a number sets the I/O status to IoBadNumber and gives 0;
// one in a number's form whose value does not fit sets IoNumberOutOfRange.
double ReadReal(TextFile& file);
int32_t ReadInt(TextFile& file);

void WriteText(TextFile& file, std::string_view text);
void WriteLineEnd(TextFile& file);  // CR LF
void WriteReal(TextFile& file, double x, int width);
void WriteInt(TextFile& file, int32_t n, int width);
