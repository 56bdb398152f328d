// Finding the files installed with the program (the shipped catalogue and the
// example catalogues), from wherever the program is started.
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

// The folder of a data folder that holds the example catalogues.
constexpr std::string_view ExamplesFolder = "examples";

// The file to read for a catalogue's name as the user gave it (on the command
// line or to "Load Bodies"): the name itself, relative to the current
// directory, when anything is there by that name or when the name holds a
// folder; else a bare name is looked for among the examples of the data
// folders, first as it is written, then in any case (the names of a DOS-bred
// shelf are capitals); the name itself when no example has it.
std::string CataloguePath(const std::string& name, const std::vector<std::string>& dataFolders);
