// Ctrl+Alt+F5 in the window and the terminal: what is shown, recorded as an
// animated PNG in the current directory under the screenshots' next name
// (corvalen-001.png, ...), as Ctrl+F5 takes one picture. While it records,
// the state line says so.
#pragma once

#include "platform/animation_writer.h"

// Starts recording with the writer's calls, or stops and completes the file;
// the state line tells which, and why when it failed.
void ToggleLiveAnimation(const AnimationCalls& calls);
// The core presented the screen: it becomes the next frame.
void LiveAnimationPresented();
// Completes the file, as at the program's end.
void StopLiveAnimation();
