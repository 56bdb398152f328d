// The program's modules: shared libraries (the window backend, the PNG writer
// of the terminal's screenshots) loaded only when they are needed, so that the
// program itself links none of the libraries they bring.
#pragma once
#include <string>

// Loads the module of this file name: beside the program (the build tree),
// then where the installation puts it relative to the program, then in the
// folder it was configured to be installed in. Never closed: what it holds
// lives until the end. nullptr, with the reason, when none could be loaded;
// `damaged` then says whether the reason is a file cut short or otherwise
// broken, which is refused before it is loaded, since loading it could end
// the program.
void* OpenProgramModule(const char* fileName, std::string& error, bool& damaged);
