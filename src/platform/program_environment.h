// Where the program runs: the folder of its executable, so that the files
// installed with it (its modules, its data) are found from wherever it is
// started, and whether a graphical display is named for it.
#pragma once
#include <string>

// The folder of the running executable; empty when it is unknown.
std::string ProgramFolder();

// DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool GraphicalDisplayNamed();
