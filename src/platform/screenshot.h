// Screenshots (Ctrl+F5, in the window and in the terminal): PNG files in the
// current directory.
#pragma once
#include <string>

#include "platform/png_writer.h"

// The first name of the series corvalen-001.png, corvalen-002.png, ... that no
// file in `directory` has yet; empty when all 999 are taken, which the user is
// told as NoScreenshotNameLeft.
std::string NextScreenshotName(const std::string& directory);
inline constexpr const char* NoScreenshotNameLeft = "corvalen-001.png to corvalen-999.png all exist";

// Saves the image under the next free name in the current directory, with the
// pixel aspect recorded. The name, or the reason it failed.
bool SaveScreenshotPng(const RgbImage& image, double pixelAspect, std::string& name, std::string& error);
