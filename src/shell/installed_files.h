// Finding the files installed with the program (the shipped catalogue), from
// wherever the program is started.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_environment.h"

// The folders that may hold the installed data: `fromProgram` taken relative
// to `programFolder` (so that a moved or unpacked installation finds its own
// files first), then `configured`, the folder fixed when the program was built.
// Empty entries are left out.
std::vector<std::string> DataFolders(const std::string& programFolder, std::string_view fromProgram,
                                     std::string_view configured);

// The path of the first folder's `name` that is a readable regular file;
// empty when none is.
std::string FindDataFile(std::string_view name, const std::vector<std::string>& folders);
