// What the shell's tests look for on the headless screen after a run.
#pragma once
#include <string>

#include "platform/headless.h"

// Whether any row of the screen holds `text`.
inline bool ScreenHas(const std::string& text) {
  for (const std::string& row : HeadlessScreen())
    if (row.find(text) != std::string::npos) return true;
  return false;
}
