// The headless backend's pictures, apart from the backend itself, so that a
// build without the PNG library (the cross-built replay check) has the rest.
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "platform/screen_render.h"

bool HeadlessWritePng(const std::string& path) {
  std::string error;
  return WritePng(RenderScreen(8), path, ScreenPixelAspect(8), error);
}
