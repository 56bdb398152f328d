// The entry of the PNG module (png_module.cpp), which the terminal loads at
// its first screenshot: the terminal start then links and loads no PNG library.
#pragma once
#include <string>

#include "platform/screen_render.h"

#define CORVALEN_PNG_MODULE_ENTRY "CorvalenSaveScreenshotPng"
using SaveScreenshotPngEntry = bool (*)(const RgbImage& image, double pixelAspect, std::string& name,
                                        std::string& error);
extern "C" bool CorvalenSaveScreenshotPng(const RgbImage& image, double pixelAspect, std::string& name,
                                          std::string& error);

// The animation writer (animation_writer.h), for the terminal's Ctrl+Alt+F5
// and the program's --render.
struct AnimationCalls;
#define CORVALEN_ANIMATION_ENTRY "CorvalenAnimationCalls"
using AnimationCallsEntry = const AnimationCalls* (*)();
extern "C" const AnimationCalls* CorvalenAnimationCalls();
