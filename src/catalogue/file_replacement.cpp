#include "catalogue/file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  if (access(path.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

int CreateTempFile(const std::string& target, std::string& tempPath) {
  static unsigned counter = 0;
  // Named after the target, so a stray one is recognised; a very long name
  // would pass the file system's limit with the suffix.
  const std::string base = BaseNameOf(target);
  const std::string stem = DirectoryOf(target) + "/." + (base.size() <= MaxTempStem ? base : "corvalen") + ".";
  for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
    tempPath = stem + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
    // Mode 0666 lets the umask decide, as for any new file.
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncDirectory(const std::string& directory) {
  // Makes the rename itself durable; a file system that cannot sync a
  // directory has still renamed the file, so a failure here changes nothing.
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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

  std::string tempPath;
  const int fd = CreateTempFile(target, tempPath);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (exists) {
    // Ownership can only be handed on by a privileged user; otherwise the
    // replacement belongs to whoever saves it, as with any rewritten file.
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {}
    if (fchmod(fd, status.st_mode & 07777) != 0) {
      reason = std::strerror(errno);
      close(fd);
      unlink(tempPath.c_str());
      return false;
    }
  }
  replacement.targetPath = target;
  replacement.tempPath = tempPath;
  replacement.fd = fd;
  return true;
}

bool CommitReplacement(FileReplacement& replacement, std::string& reason) {
  const int fd = replacement.fd;
  replacement.fd = -1;
  // Without the sync a crash after the rename could leave an empty file where
  // the old one was.
  bool ok = fsync(fd) == 0;
  if (!ok) reason = std::strerror(errno);
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && rename(replacement.tempPath.c_str(), replacement.targetPath.c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (!ok) {
    unlink(replacement.tempPath.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(replacement.targetPath));
  return true;
}

void AbandonReplacement(FileReplacement& replacement) {
  if (replacement.fd >= 0) close(replacement.fd);
  replacement.fd = -1;
  unlink(replacement.tempPath.c_str());
}
