// Code page 437, the PC's character set, and Unicode.
#pragma once
#include <cstdint>
#include <string>

// The Unicode character each code shows as (codes 1-31 and 127 as the PC's
// symbols; 0 and 255 as blanks where a glyph is wanted is the caller's choice).
extern const char32_t Cp437ToUnicode[256];
// The code of a Unicode character, or -1 when code page 437 has none for it.
int UnicodeToCp437(char32_t ch);
// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(char32_t ch, std::string& out);
