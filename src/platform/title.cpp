/*
 * Builds the title anew from the program's current state and stores nothing, so callers must ask
 * again after a change.
 */
#include "platform/title.h"

#include "platform/backend.h"
#include "platform/graphics.h"

std::string TitleText(std::string_view notice) {
  std::string title = "Corvalen";
  if (!notice.empty()) {
    title += " - ";
    title += notice;
  } else if (!TitleActivity().empty()) {
    title += " - " + TitleActivity();
  } else if (InGraphicsMode()) {
    const int speed = IterationsPerSecond();
    // A speed of 1 gives "1 step/s", 20 "20 steps/s"; zero or less reads as unlimited.
    if (speed > 0) title += " - " + std::to_string(speed) + (speed == 1 ? " step/s" : " steps/s");
    else title += " - unlimited speed";
    if (RunPaused()) title += " - paused";
  }
  return title;
}
