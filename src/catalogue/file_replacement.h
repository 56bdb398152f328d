// Replacing a file without ever leaving it half written: the new contents go to
// a temporary file beside the target, which is synced and renamed over it only
// once it is complete.
#pragma once
#include <string>
#include <string_view>

struct FileReplacement {
  std::string targetPath;  // the file finally written, symbolic links followed
  std::string tempPath;
  int fd = -1;  // open for writing on the temporary file
  // The same open, which holds the temporary file's lock until it is renamed
  // or removed, so that no other save takes it for a stale one; -1 where the
  // file system has no locks.
  int lockFd = -1;
  // BeginReplacement failed only because the target's folder refuses a new
  // file: the target itself may be writable, but it cannot be replaced safely.
  bool folderNotWritable = false;
};

// Creates the temporary file for replacing `fileName`. False, with `reason`,
// when the target cannot be written: it is not a regular file, it is not
// writable, or its directory refuses a new file. Nothing is left behind then.
// Temporary files that earlier saves to the same target left behind, because
// their process was killed, are removed first; one that a save in progress
// holds, in this process or any other, never is.
bool BeginReplacement(std::string_view fileName, FileReplacement& replacement, std::string& reason);
// Syncs and closes the temporary file, then renames it over the target. On
// failure the temporary file is removed, the target is as it was, and `reason`
// says why.
bool CommitReplacement(FileReplacement& replacement, std::string& reason);
// Closes and removes the temporary file; the target is untouched.
void AbandonReplacement(FileReplacement& replacement);
// Whether `name`, a file name without its folder, is a temporary file that
// this process made for some target: for checks that no save left one behind.
bool IsOwnTempFileName(std::string_view name);
