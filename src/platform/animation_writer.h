// Animations of the screen as files: an animated PNG (its chunks written over
// zlib, as libpng writes none) or a GIF (giflib). Frames are canvases of the
// 16 PC colours (animation_canvas.h); each is written as the rectangle that
// changed since the one before, so that an orbit's minute takes little room.
// A frame stands until the next one comes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/animation_canvas.h"

struct AnimationFile;

// Creates the file: a GIF when the name ends in ".gif", else an APNG. Null,
// with the reason, when it cannot be created.
AnimationFile* OpenAnimation(const std::string& path, std::string& error);
// The canvas as it looks from `atMs` on (ms from any start, never going back).
// A canvas that looks as the one before only lengthens that one. False when
// writing failed (the reason then comes from FinishAnimation).
bool AddAnimationFrame(AnimationFile* file, const AnimationCanvas& canvas, double atMs);
// The last frame stands until `endMs`; the file is completed and closed, and
// `file` freed. False, with the reason, when it could not be written whole.
bool FinishAnimation(AnimationFile* file, double endMs, std::string& error);
// How many frames the file holds when it is finished now.
int AnimationFrames(const AnimationFile* file);

// The writer's calls, for a program that loads them from the PNG module
// (png_module.h) rather than linking the PNG and GIF libraries itself.
struct AnimationCalls {
  AnimationFile* (*open)(const std::string& path, std::string& error);
  bool (*add)(AnimationFile* file, const AnimationCanvas& canvas, double atMs);
  bool (*finish)(AnimationFile* file, double endMs, std::string& error);
  int (*frames)(const AnimationFile* file);
  // The screenshots' next free name in the folder (screenshot.h).
  std::string (*nextName)(const std::string& directory);
};
extern const AnimationCalls LinkedAnimationCalls;
