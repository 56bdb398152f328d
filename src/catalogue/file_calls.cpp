#include "catalogue/file_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

int OpenFile(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }

int LockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // from the start, and a length of 0: however long the file grows
  return fcntl(fd, F_OFD_SETLK, &lock);
}

const FileCalls* callsInUse = &HostFileCalls;

}  // namespace

const FileCalls HostFileCalls = {OpenFile, read,   write, fsync,  close,
                                 rename,   unlink, kill,  access, LockWholeFile};

const FileCalls& FileCallsInUse() { return *callsInUse; }

void SetFileCalls(const FileCalls* calls) { callsInUse = calls != nullptr ? calls : &HostFileCalls; }
