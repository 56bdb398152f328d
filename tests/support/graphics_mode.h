// A freshly started headless platform in graphics mode, for the tests of the
// graphics calls and of what shows them.
#pragma once
#include "platform/graphics.h"
#include "platform/headless.h"

// VGA's 640x480 in sixteen colours, or on a CGA adapter its 320x200 mode with
// palette 0 (four colours).
inline void EnterGraphics(bool cga = false) {
  HeadlessOptions options;
  options.cga = cga;
  HeadlessStart(options);
  int16_t driver = DetectDriver, mode = 0;
  InitGraph(driver, mode, "");
  if (driver == CgaDriver) SetGraphMode(CgaC0Mode);
}
