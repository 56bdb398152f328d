// PNG files of the screen's pictures (screen_render.h).
#pragma once
#include <string>

#include "platform/screen_render.h"

// Writes the image; pixelAspect (width / height of one pixel) is recorded in the
// PNG's pHYs chunk when it is not 1. False with a reason when it failed.
bool WritePng(const RgbImage& image, const std::string& path, double pixelAspect, std::string& error);
