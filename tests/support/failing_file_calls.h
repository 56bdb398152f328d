// File calls that fail on demand: while a FailingFileCalls is in place, the
// n-th call of one kind (and as many after it as asked) fails with the errno
// given, and every other call goes on to the host. The files a call creates
// are noted with their mode, as asked and as made.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <vector>

#include "catalogue/file_calls.h"

enum class FileCall { Open, Read, Write, Fsync, Close, Rename, Unlink, Kill, Access, Lock, None };

inline const char* FileCallName(FileCall call) {
  static const char* const names[] = {"open",   "read", "write",  "fsync", "close", "rename",
                                      "unlink", "kill", "access", "lock",  "none"};
  return names[int(call)];
}
inline std::ostream& operator<<(std::ostream& out, FileCall call) { return out << FileCallName(call); }

struct FileCallFault {
  FileCall call = FileCall::None;
  int nth = 1;  // the first call of that kind that fails, from 1
  int error = EIO;
  int times = 1;  // how many calls in a row fail
};

struct CreatedFile {
  mode_t modeAsked;  // the mode given to open
  mode_t modeMade;   // the permission bits of the file just made
};

namespace failing_file_calls {

inline FileCallFault fault;
inline int counts[int(FileCall::None)];
inline std::vector<CreatedFile> created;

// Counts the call and says whether it is to fail; errno is set when it is.
inline bool Fails(FileCall call) {
  const int n = ++counts[int(call)];
  if (call != fault.call || n < fault.nth || n - fault.nth >= fault.times) return false;
  errno = fault.error;
  return true;
}

inline int Open(const char* path, int flags, mode_t mode) {
  if (Fails(FileCall::Open)) return -1;
  const int fd = HostFileCalls.open(path, flags, mode);
  struct stat status {};
  if (fd >= 0 && (flags & O_CREAT) != 0 && fstat(fd, &status) == 0)
    created.push_back(CreatedFile{mode, mode_t(status.st_mode & 07777)});
  return fd;
}

// A failing close has still closed the descriptor, as the kernel's does.
inline int Close(int fd) {
  if (!Fails(FileCall::Close)) return HostFileCalls.close(fd);
  const int error = errno;
  HostFileCalls.close(fd);
  errno = error;
  return -1;
}

inline const FileCalls Table = {
    Open,
    [](int fd, void* buffer, size_t count) -> ssize_t {
      return Fails(FileCall::Read) ? -1 : HostFileCalls.read(fd, buffer, count);
    },
    [](int fd, const void* buffer, size_t count) -> ssize_t {
      return Fails(FileCall::Write) ? -1 : HostFileCalls.write(fd, buffer, count);
    },
    [](int fd) { return Fails(FileCall::Fsync) ? -1 : HostFileCalls.fsync(fd); },
    Close,
    [](const char* from, const char* to) {
      return Fails(FileCall::Rename) ? -1 : HostFileCalls.rename(from, to);
    },
    [](const char* path) { return Fails(FileCall::Unlink) ? -1 : HostFileCalls.unlink(path); },
    [](pid_t pid, int signal) { return Fails(FileCall::Kill) ? -1 : HostFileCalls.kill(pid, signal); },
    [](const char* path, int mode) {
      return Fails(FileCall::Access) ? -1 : HostFileCalls.access(path, mode);
    },
    [](int fd, short type) { return Fails(FileCall::Lock) ? -1 : HostFileCalls.lockWholeFile(fd, type); },
};

}  // namespace failing_file_calls

// In place from construction to destruction; the host's calls come back then.
struct FailingFileCalls {
  explicit FailingFileCalls(FileCallFault fault = {}) {
    failing_file_calls::fault = fault;
    for (int& count : failing_file_calls::counts) count = 0;
    failing_file_calls::created.clear();
    SetFileCalls(&failing_file_calls::Table);
  }
  ~FailingFileCalls() { SetFileCalls(nullptr); }
  FailingFileCalls(const FailingFileCalls&) = delete;
  FailingFileCalls& operator=(const FailingFileCalls&) = delete;

  // How many calls of that kind were made, the failed ones among them.
  static int Count(FileCall call) { return failing_file_calls::counts[int(call)]; }
  static const std::vector<CreatedFile>& Created() { return failing_file_calls::created; }
};
