// Glyphs for all 256 codes, compiled in from Debian's font packages.
#pragma once
#include <cstdint>

// 8x16 glyphs for the text page: row r of code c is Font8x16[c][r], bit 7 leftmost.
extern const uint8_t Font8x16[256][16];
// 8x8 glyphs for graphics-mode text, in the same layout.
extern const uint8_t Font8x8[256][8];
