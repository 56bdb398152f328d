// Display detection, the cursor switch and the two aligned-text writers.
#pragma once
#include <cstdint>
#include <string_view>

extern uint8_t* VideoPage;  // the visible text page (4000 bytes)
extern bool MonoDisplay;    // the equipment word reports a monochrome adapter
extern bool CursorVisible;  // the value last given to SetCursorVisible

// Once at start-up, after the platform is up: learns the display kind and
// empties the screen stack.
void InitTextWindows();
void SetCursorVisible(bool visible);
// Writes text centred in columns 1..width of the current window, on row.
void WriteCentred(uint8_t row, uint16_t width, std::string_view text);
// Writes text at (column, row) and blanks after it up to width; never cuts.
void WritePadded(uint8_t column, uint8_t row, uint8_t width, std::string_view text);
