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
