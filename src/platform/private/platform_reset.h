// The platform's own start-over calls, used by HeadlessStart so that every test
// begins on a freshly powered-on console. Nothing above the platform calls them.
#pragma once
#ifndef CORVALEN_PLATFORM_INSIDE
#error "platform_reset.h belongs to the platform; use platform/headless.h"
#endif
#include <cstdint>

// The whole page blank (32) in the attribute, as a mode switch leaves it; the
// window, the cursor and the current attribute stay.
void BlankTextPage(uint8_t blankAttribute);
// Text page blank (32 in 07h), window full screen, cursor at (1, 1) and shown,
// attribute 07h; the equipment word reports a monochrome or a colour adapter.
void ResetConsole(bool monochrome);
// Text mode, graphics released, no drawn texts; InitGraph will detect a CGA
// adapter when cga is set and a VGA one otherwise.
void ResetGraphics(bool cga);
// Speed back to the default budget, no termination pending, no handler.
void ResetBackendState();
// No notice, activity or mark on the state line.
void ResetStatus();
