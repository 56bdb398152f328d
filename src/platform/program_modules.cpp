#include "platform/program_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "platform/program_environment.h"

void* OpenProgramModule(const char* fileName, std::string& error) {
  const std::string programFolder = ProgramFolder();
  std::string candidates[3];
  if (!programFolder.empty()) {
    candidates[0] = programFolder + "/" + fileName;
    candidates[1] = (std::filesystem::path(programFolder) / CORVALEN_MODULE_FROM_PROGRAM / fileName)
                        .lexically_normal()
                        .string();
  }
  candidates[2] = std::string(CORVALEN_MODULE_DIR "/") + fileName;
  error = std::string(fileName) + " is not installed";
  for (const std::string& path : candidates) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) continue;
    // A module whose own libraries are missing fails here: the next place
    // may hold one that loads, else the loader's reason is the one to give.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
  }
  return nullptr;
}
