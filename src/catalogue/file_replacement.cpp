#include "catalogue/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "catalogue/file_calls.h"

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int MaxSymlinkDepth = 40;
constexpr int TempNameAttempts = 100;
constexpr size_t MaxTempStem = 200;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links so that the file they point at is replaced and the
// links stay links. A dangling link gives the path of the file it will create.
bool ResolveLinks(std::string path, std::string& resolved, std::string& reason) {
  for (int depth = 0; depth < MaxSymlinkDepth; ++depth) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      resolved = path;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0 || size_t(length) >= sizeof target) {
      reason = length < 0 ? std::strerror(errno) : "A symbolic link points at too long a name.";
      return false;
    }
    const std::string link(target, size_t(length));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  reason = std::strerror(ELOOP);
  return false;
}

// The existing target must be a writable regular file; a missing one is fine.
// Permission bits and ownership of an existing file go to its replacement.
bool CheckTarget(const std::string& path, struct stat& status, bool& exists, std::string& reason) {
  exists = stat(path.c_str(), &status) == 0;
  if (!exists) {
    if (errno == ENOENT) return true;
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    reason = "It is not a regular file.";
    return false;
  }
  // A file the user may not write keeps its contents, as a plain rewrite would.
  if (FileCallsInUse().access(path.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// Temporary files are named ".<target>.<pid>-<count>.tmp", after the target so
// that a stray one is recognised, and after the process so that one whose
// process is gone can be told from a save in progress. A very long name would
// pass the file system's limit with the suffix, so it gives way to "corvalen".
std::string TempPrefix(const std::string& target) {
  const std::string base = BaseNameOf(target);
  return "." + (base.size() <= MaxTempStem ? base : std::string("corvalen")) + ".";
}

// Takes decimal digits from `name` at i; false when there are none or too many.
bool TakeNumber(std::string_view name, size_t& i, uint64_t& value) {
  const size_t first = i;
  value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    if (i - first >= 18) return false;
    value = value * 10 + uint64_t(name[i] - '0');
  }
  return i > first;
}

// The process that made the temporary file `name` of a target with `prefix`.
bool TempFileMaker(std::string_view name, const std::string& prefix, pid_t& pid) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  size_t i = prefix.size();
  uint64_t maker = 0, count = 0;
  if (!TakeNumber(name, i, maker) || name.substr(i, 1) != "-") return false;
  if (!TakeNumber(name, ++i, count) || name.substr(i) != ".tmp") return false;
  if (maker == 0 || maker > uint64_t(INT_MAX)) return false;
  pid = pid_t(maker);
  return true;
}

// Takes the lock that proves a temporary file stale: it can be had only when
// no save holds the file, and while it is held here, a save that had only just
// made the file cannot take it and gives the file up. A file replaced under
// its name in the meantime is left.
bool HoldIfUnheld(int fd, const struct stat& named) {
  struct stat opened {};
  return FileCallsInUse().lockWholeFile(fd, F_RDLCK) == 0 && fstat(fd, &opened) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A save that was killed (or lost its power) leaves its temporary file. A save
// in progress holds a lock on its file from its creation to the rename, which
// the kernel drops when the process dies and NFS carries to other hosts: only
// a file whose lock can be taken is removed, and while it is held. The maker's
// number alone proves nothing: in another PID namespace, or on another host
// sharing the folder, a live maker looks gone. It does keep what it can: a
// file whose maker lives (or may: kill says EPERM for another user's process)
// is left, since a save made without locks looks unheld.
void RemoveStaleTempFiles(const std::string& target) {
  const FileCalls& sys = FileCallsInUse();
  const std::string prefix = TempPrefix(target), folder = DirectoryOf(target);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = readdir(directory)) {
    pid_t maker = 0;
    if (!TempFileMaker(entry->d_name, prefix, maker)) continue;
    if (maker != getpid() && (sys.kill(maker, 0) == 0 || errno != ESRCH)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const int fd = sys.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) continue;
    if (HoldIfUnheld(fd, status)) sys.unlink(path.c_str());
    sys.close(fd);
  }
  closedir(directory);
}

// A file system without such locks, or a kernel older than them: the save goes
// on unheld, and no check can prove its file stale, so none removes it.
bool LocksUnsupported(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP; }

// Holds the lock of the temporary file `fd` just made at `path`; `lockFd`, a
// second descriptor of the open, then keeps it while `fd` is closed for its
// report (-1 where there are no locks). Until the lock is held another save's
// check may find the file unheld and remove it, so the name must still lead to
// the file afterwards. False, with errno, when that check got there first
// (`nameLost` when the name no longer leads to the file), or no descriptor is left.
bool HoldTempFile(int fd, const std::string& path, int& lockFd, bool& nameLost) {
  lockFd = -1;
  nameLost = false;
  if (FileCallsInUse().lockWholeFile(fd, F_WRLCK) != 0) return LocksUnsupported(errno);
  struct stat opened {};
  struct stat named {};
  nameLost = fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
             opened.st_ino != named.st_ino;
  if (nameLost) {
    errno = ENOENT;
    return false;
  }
  lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  return lockFd >= 0;
}

// The group a new file in `folder` is given: a setgid folder's own, else the
// saver's.
gid_t NewFileGroup(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISGID) != 0) return status.st_gid;
  return getegid();
}

// The temporary file is created with the target's permissions, so that no one
// the target keeps out can open it while it is written. Until its group is
// handed on it has the saver's; while that is not the target's, the group's
// and others' bits would reach other people, so only the owner's are given.
// A new file gets what the umask leaves of 0666, as any new file.
mode_t CreationMode(bool exists, const struct stat& target, const std::string& folder) {
  if (!exists) return 0666;
  const mode_t permissions = target.st_mode & 0777;
  return target.st_gid == NewFileGroup(folder) ? permissions : permissions & 0700;
}

// Creates the temporary file and holds its lock.
bool CreateTempFile(const std::string& target, mode_t mode, FileReplacement& replacement) {
  const FileCalls& sys = FileCallsInUse();
  static unsigned counter = 0;
  const std::string stem = DirectoryOf(target) + "/" + TempPrefix(target);
  int error = EEXIST;
  for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
    std::string tempPath = stem + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
    const int fd = sys.open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno != EEXIST) return false;
    if (fd < 0) continue;
    int lockFd = -1;
    bool nameLost = false;
    if (HoldTempFile(fd, tempPath, lockFd, nameLost)) {
      replacement.tempPath = std::move(tempPath);
      replacement.fd = fd;
      replacement.lockFd = lockFd;
      return true;
    }
    error = errno;
    if (!nameLost) sys.unlink(tempPath.c_str());
    sys.close(fd);
  }
  errno = error;
  return false;
}

// Lets go of the temporary file's lock, once it is renamed or removed.
void ReleaseTempFile(FileReplacement& replacement) {
  if (replacement.lockFd >= 0) FileCallsInUse().close(replacement.lockFd);
  replacement.lockFd = -1;
}

void SyncDirectory(const std::string& directory) {
  // Makes the rename itself durable; a file system that cannot sync a
  // directory has still renamed the file, so a failure here changes nothing.
  const FileCalls& sys = FileCallsInUse();
  const int fd = sys.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  sys.fsync(fd);
  sys.close(fd);
}

}  // namespace

bool BeginReplacement(std::string_view fileName, FileReplacement& replacement, std::string& reason) {
  replacement = FileReplacement{};
  const std::string name(fileName);
  if (name.find('\0') != std::string::npos) {
    reason = "The file name holds a zero byte.";
    return false;
  }
  if (name.empty() || name.back() == '/') {
    reason = "The name is not a file name.";
    return false;
  }
  std::string target;
  if (!ResolveLinks(name, target, reason)) return false;
  struct stat status {};
  bool exists = false;
  if (!CheckTarget(target, status, exists, reason)) return false;

  RemoveStaleTempFiles(target);
  if (!CreateTempFile(target, CreationMode(exists, status, DirectoryOf(target)), replacement)) {
    // Writing the file in place would be possible, but a failure part-way
    // would then destroy the only copy.
    replacement.folderNotWritable = exists && (errno == EACCES || errno == EPERM);
    reason = std::strerror(errno);
    return false;
  }
  replacement.targetPath = target;
  if (exists) {
    // Ownership can only be handed on by a privileged user; otherwise the
    // replacement belongs to whoever saves it, as with any rewritten file.
    // The mode follows the owner, whose change clears the set-id bits, and
    // gives back what the umask took at the creation.
    if (fchown(replacement.fd, status.st_uid, status.st_gid) != 0) {}
    if (fchmod(replacement.fd, status.st_mode & 07777) != 0) {
      reason = std::strerror(errno);
      AbandonReplacement(replacement);
      return false;
    }
  }
  return true;
}

bool CommitReplacement(FileReplacement& replacement, std::string& reason) {
  const FileCalls& sys = FileCallsInUse();
  const int fd = replacement.fd;
  replacement.fd = -1;
  // Without the sync a crash after the rename could leave an empty file where
  // the old one was. The lock is kept through the rename, so that no other
  // save takes the file for a stale one in between.
  bool ok = sys.fsync(fd) == 0;
  if (!ok) reason = std::strerror(errno);
  if (sys.close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && sys.rename(replacement.tempPath.c_str(), replacement.targetPath.c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (!ok) sys.unlink(replacement.tempPath.c_str());
  ReleaseTempFile(replacement);
  if (!ok) return false;
  SyncDirectory(DirectoryOf(replacement.targetPath));
  return true;
}

void AbandonReplacement(FileReplacement& replacement) {
  const FileCalls& sys = FileCallsInUse();
  if (replacement.fd >= 0) sys.close(replacement.fd);
  replacement.fd = -1;
  sys.unlink(replacement.tempPath.c_str());
  ReleaseTempFile(replacement);
}

bool IsOwnTempFileName(std::string_view name) {
  // The target's part may hold dots of its own: each dot after the first
  // character may be the one that ends it.
  for (size_t dot = name.find('.', 2); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
    pid_t maker = 0;
    if (name[0] == '.' && TempFileMaker(name, std::string(name.substr(0, dot + 1)), maker) &&
        maker == getpid())
      return true;
  }
  return false;
}
