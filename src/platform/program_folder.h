// Where the running program's executable lies, so that the files installed
// with it (its modules, its data) are found from wherever it is started.
#pragma once
#include <string>

// The folder of the running executable; empty when it is unknown.
std::string ProgramFolder();
