#include "catalogue/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "catalogue/file_calls.h"
#include "catalogue/number_text.h"

namespace {

constexpr size_t BufferSize = 64 * 1024;
constexpr int EndMark = -1;
constexpr unsigned char CtrlZ = 26;

bool Refill(TextFile& file) {
  ssize_t got;
  do got = FileCallsInUse().read(file.fd, file.buffer.data(), file.buffer.size());
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    file.ioStatus = IoReadFault;
    file.faultErrno = errno;
    return false;
  }
  if (got == 0 && file.bytesRead < file.sizeAtOpen) {
    file.ioStatus = IoFileShrank;
    return false;
  }
  file.bytesRead += got;
  file.bufferStart = 0;
  file.bufferEnd = size_t(got);
  return got > 0;
}

// The next character without taking it, or EndMark. Ctrl-Z ends the file for
// good: nothing behind it is ever read.
int Peek(TextFile& file) {
  if (file.ended || file.ioStatus != 0) return EndMark;
  if (file.bufferStart == file.bufferEnd && !Refill(file)) {
    file.ended = true;
    return EndMark;
  }
  const unsigned char c = static_cast<unsigned char>(file.buffer[file.bufferStart]);
  if (c == CtrlZ) {
    file.ended = true;
    return EndMark;
  }
  return c;
}

// Pre: Peek has just given a character.
void Take(TextFile& file) {
  const char c = file.buffer[file.bufferStart++];
  if (c == '\r' || (c == '\n' && !file.afterCr)) ++file.line;
  file.afterCr = c == '\r';
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Takes, straight from the buffer, the characters from the next one on that
// `stays` accepts, appending at most `keep` of them (in all) to `text` when
// given; the run ends at the buffer's end too. Pre: `stays` accepts no line
// end and no Ctrl-Z, which are what Take and Peek act on, so taking the run
// only clears afterCr. A run read a character at a time through Peek and Take
// costs several times as much: most of a body file is such runs.
template <typename Stays>
void TakeBufferedRun(TextFile& file, Stays stays, std::string* text = nullptr, size_t keep = 0) {
  if (file.ended || file.ioStatus != 0) return;
  const char* from = file.buffer.data() + file.bufferStart;
  const char* end = file.buffer.data() + file.bufferEnd;
  const char* to = from;
  while (to < end && stays(static_cast<unsigned char>(*to))) ++to;
  if (to == from) return;
  if (text && text->size() < keep) text->append(from, std::min(size_t(to - from), keep - text->size()));
  file.bufferStart += size_t(to - from);
  file.afterCr = false;
}

bool InLine(unsigned char c) { return c != '\r' && c != '\n' && c != CtrlZ; }
bool InToken(unsigned char c) { return c > ' '; }

// Pre: Peek has just given CR or LF. A CR takes one LF behind it along.
void TakeLineEnd(TextFile& file) {
  const int c = Peek(file);
  Take(file);
  if (c == '\r' && Peek(file) == '\n') Take(file);
}

// Reads the next token into file.token, keeping at most `keep` characters.
// False when the end mark comes before any token.
bool ReadToken(TextFile& file, size_t keep) {
  int c;
  while ((c = Peek(file)) != EndMark && c <= ' ') Take(file);
  if (c == EndMark) return false;
  file.tokenLine = file.line;
  file.token.clear();
  // A token ends at a blank or a control character: never at the buffer's end.
  while ((c = Peek(file)) != EndMark && c > ' ') TakeBufferedRun(file, InToken, &file.token, keep);
  return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes the characters of `text` from i on that `accepts`; true when any.
template <typename Accepts>
bool TakeRun(std::string_view text, size_t& i, Accepts accepts) {
  const size_t first = i;
  while (i < text.size() && accepts(text[i])) ++i;
  return i > first;
}

void TakeSign(std::string_view text, size_t& i) {
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
}

// An integer in the file's form: a sign, then decimal digits or "$" and
// hexadecimal ones. The number of digits is not limited here.
bool TakeIntegerForm(std::string_view text, size_t& i) {
  TakeSign(text, i);
  if (i < text.size() && text[i] == '$') return TakeRun(text, ++i, IsHexDigit);
  return TakeRun(text, i, IsDigit);
}

bool HasIntegerForm(std::string_view text) {
  size_t i = 0;
  return TakeIntegerForm(text, i) && i == text.size();
}

// A real in the file's form: sign, digits with or without a point (a point
// alone counts as a mantissa), then "E" or "e" and an integer exponent.
bool HasRealForm(std::string_view text) {
  size_t i = 0;
  TakeSign(text, i);
  const bool whole = TakeRun(text, i, IsDigit);
  if (i < text.size() && text[i] == '.') {
    ++i;
    TakeRun(text, i, IsDigit);
  } else if (!whole) {
    return false;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    if (!TakeIntegerForm(text, ++i)) return false;
  }
  return i == text.size();
}

// A token the conversion refuses is out of range when it has the form of a
// number all the same: the user needs to hear that the value, not the writing,
// is wrong.
template <typename Number, typename Convert, typename HasForm>
Number ReadNumber(TextFile& file, size_t keep, Convert convert, HasForm hasForm) {
  // A token cut off by a read fault or a shrinking file is not judged.
  if (file.ioStatus != 0 || !ReadToken(file, keep) || file.ioStatus != 0) return 0;
  uint16_t errorPos = 0;
  const Number value = convert(file.token, errorPos);
  if (errorPos == 0) return value;
  file.ioStatus = hasForm(file.token) ? IoNumberOutOfRange : IoBadNumber;
  return 0;
}

}  // namespace

bool OpenForReading(TextFile& file, const std::string& path, std::string& reason) {
  file = TextFile{};
  if (path.find('\0') != std::string::npos) {
    reason = "The file name holds a zero byte.";
    return false;
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; such a file
  // is refused right after.
  const FileCalls& sys = FileCallsInUse();
  const int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    reason = "It is not a regular file.";
    sys.close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.sizeAtOpen = status.st_size;
  file.buffer.resize(BufferSize);
  return true;
}

void AttachForWriting(TextFile& file, int fd) {
  file = TextFile{};
  file.fd = fd;
  file.writing = true;
  file.buffer.resize(BufferSize);
}

void FlushTextFile(TextFile& file) {
  if (!file.writing) return;
  size_t done = 0;
  while (done < file.bufferEnd && file.ioStatus == 0) {
    const ssize_t put = FileCallsInUse().write(file.fd, file.buffer.data() + done, file.bufferEnd - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      file.ioStatus = IoWriteFault;
      file.faultErrno = put < 0 ? errno : ENOSPC;
    } else {
      done += size_t(put);
    }
  }
  file.bufferEnd = 0;
}

void CloseTextFile(TextFile& file) {
  if (file.fd < 0) return;
  FlushTextFile(file);
  if (FileCallsInUse().close(file.fd) != 0 && file.writing && file.ioStatus == 0) {
    file.ioStatus = IoWriteFault;
    file.faultErrno = errno;
  }
  file.fd = -1;
}

uint16_t IoResult(TextFile& file) {
  const uint16_t status = file.ioStatus;
  file.ioStatus = 0;
  return status;
}

bool AtEndMark(TextFile& file) { return Peek(file) == EndMark; }

std::string ReadLineText(TextFile& file, size_t capacity) {
  std::string text;
  int c;
  while ((c = Peek(file)) != EndMark && !IsLineEnd(c)) TakeBufferedRun(file, InLine, &text, capacity);
  if (c != EndMark) TakeLineEnd(file);
  return text;
}

void SkipLine(TextFile& file) {
  int c;
  while ((c = Peek(file)) != EndMark && !IsLineEnd(c)) TakeBufferedRun(file, InLine);
  if (c != EndMark) TakeLineEnd(file);
}

double ReadReal(TextFile& file) { return ReadNumber<double>(file, RealTokenLength, TextToReal, HasRealForm); }

int32_t ReadInt(TextFile& file) {
  return ReadNumber<int32_t>(file, IntTokenLength, TextToInt, HasIntegerForm);
}

void WriteText(TextFile& file, std::string_view text) {
  while (!text.empty() && file.ioStatus == 0) {
    if (file.bufferEnd == file.buffer.size()) FlushTextFile(file);
    const size_t room = std::min(text.size(), file.buffer.size() - file.bufferEnd);
    std::memcpy(file.buffer.data() + file.bufferEnd, text.data(), room);
    file.bufferEnd += room;
    text.remove_prefix(room);
  }
}

void WriteLineEnd(TextFile& file) { WriteText(file, "\r\n"); }

void WriteReal(TextFile& file, double x, int width) { WriteText(file, RealToText(x, width)); }

void WriteInt(TextFile& file, int32_t n, int width) { WriteText(file, IntToText(n, width)); }
