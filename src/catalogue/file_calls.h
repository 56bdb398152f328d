// The system calls through which body files are read and replaced and the
// installed files are found, in one table. A test puts a table of its own in
// place to fail any one call, as it replaces the pacing's clock for time: a
// failure that only a failing system call reaches is tested that way.
#pragma once
#include <sys/types.h>

struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*kill)(pid_t pid, int signal);
  int (*access)(const char* path, int mode);
  // An open file description's lock (F_RDLCK or F_WRLCK) on the whole file,
  // taken without waiting. It lasts until the last descriptor of that open is
  // closed, so the kernel drops it when its process dies.
  int (*lockWholeFile)(int fd, short type);
};

// The host's own calls.
extern const FileCalls HostFileCalls;

// The table in use: the host's, unless a test has put its own in place.
const FileCalls& FileCallsInUse();
// Pre: `calls` outlives its use. nullptr puts the host's calls back.
void SetFileCalls(const FileCalls* calls);
