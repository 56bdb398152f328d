#include "platform/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string NextScreenshotName(const std::string& directory) {
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "corvalen-%03d.png", number);
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    // A name that cannot even be looked up is skipped rather than overwritten.
    if (!std::filesystem::exists(path, error) && !error) return name;
  }
  return {};
}

bool SaveScreenshotPng(const RgbImage& image, double pixelAspect, std::string& name, std::string& error) {
  name = NextScreenshotName(".");
  if (name.empty()) {
    error = NoScreenshotNameLeft;
    return false;
  }
  return WritePng(image, name, pixelAspect, error);
}
