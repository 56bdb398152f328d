// A journal's run as an animation (--render): replayed on the headless
// console as fast as it goes, its screens written as frames at the recorded
// time's pace, or one every so many polls.
#pragma once
#include <cstdint>
#include <string>

#include "platform/animation_writer.h"

struct RenderRequest {
  std::string journal;
  std::string output;  // ".png": an animated PNG; ".gif": a GIF
  int framesPerSecond = 30;
  uint64_t everyPolls = 0;  // 0: by the recorded time; else a frame every so many polls,
                            // each standing 1 / framesPerSecond
  bool progress = true;     // a line on standard error as it goes
};

// Installs the headless console with the journal's replay and the writer;
// the program is then run as usual and the render ends with the journal: the
// process exits, with status 0 once the file is complete and 1 when it could
// not be written. False, with the reason, when it cannot begin.
bool StartRender(const RenderRequest& request, const AnimationCalls& calls, std::string& error);
