// The PNG writer and the screenshots' naming as a module of their own; it
// calls nothing of the program, so it loads into any program of the build.
#include "platform/png_module.h"

#include "platform/animation_writer.h"
#include "platform/screenshot.h"

extern "C" bool CorvalenSaveScreenshotPng(const RgbImage& image, double pixelAspect, std::string& name,
                                          std::string& error) {
  return SaveScreenshotPng(image, pixelAspect, name, error);
}

extern "C" const AnimationCalls* CorvalenAnimationCalls() { return &LinkedAnimationCalls; }
