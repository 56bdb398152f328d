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
    title += speed > 0 ? " - " + std::to_string(speed) + " steps/s" : std::string(" - unlimited speed");
    if (RunPaused()) title += " - paused";
  }
  return title;
}
