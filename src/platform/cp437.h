// Code page 437, the PC's character set, and Unicode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character each code shows as (codes 1-31 and 127 as the PC's
// symbols; 0 and 255 as blanks where a glyph is wanted is the caller's choice).
extern const char32_t Cp437ToUnicode[256];
// The code of a Unicode character, or -1 when code page 437 has none for it.
int UnicodeToCp437(char32_t ch);
// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(char32_t ch, std::string& out);

// One UTF-8 character at the front of `bytes` (which is not empty), read
// strictly: overlong forms, UTF-16 surrogates and values above U+10FFFF are
// broken sequences like any other, so no byte string can pass for a character
// it does not spell in the shortest form.
struct Utf8Char {
  enum Status : uint8_t { Valid, Broken, CutShort } status = Broken;
  char32_t ch = 0;    // when Valid
  size_t length = 0;  // the bytes it takes (Valid), or the bytes to skip (Broken)
};
Utf8Char DecodeUtf8Char(std::string_view bytes);

// The code a typed character gives the PC keyboard: printable ASCII as itself,
// any other character as its code page 437 code if that is 128 or above, else
// -1. Code page 437 also draws symbols for the control codes 1-31 and 127, but
// a typed note or arrow must not arrive as Enter, Esc or Backspace.
int TypedCode(char32_t ch);
