// The working parts of one masked field entry: its state while the user types,
// and the steps EditMaskedField is made of. The dialogs call only the entry
// points in field_editor.h; these are here so each step can be tested alone.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fieldedit/char_set.h"

// One call of the editor, from its first key to the one that ends it. Nothing
// of it outlives the call.
struct FieldEntry {
  uint8_t column = 1;  // where the template's first character stands
  uint8_t row = 1;
  std::string tmpl;  // the mask, copied at entry
  char placeholder = '~';
  char displayFill = ' ';
  bool overwrite = true;  // false: insert mode
  bool beepWhenFull = false;
  CharSet allowed;
  CharSet fullExit;
  CharSet extendedKeys;
  int placeholders = 0;  // P: the longest the working value may grow
  std::string working;   // the characters at placeholder positions, 0..P of them
  int cursor = 1;        // 1-based into working; 1 .. working.size() + 1
  uint8_t endKey = 0;    // last code read (the scan code for an extended key)
  bool ended = false;
};

// The characters of text that stand at placeholder positions of the template,
// with trailing displayFill and resultFill characters cut.
std::string ExtractValue(std::string_view text, std::string_view tmpl, char placeholder, char displayFill,
                         char resultFill);
// The working value laid out over the template: literals copied, placeholders
// taken from working in order, fill where working has run out. Always as long
// as the template.
std::string MergeValue(std::string_view working, std::string_view tmpl, char placeholder, char fill);
// Columns from the template's first character to where cursor (>= 1) stands:
// on the cursor-th placeholder, or past the template's end when cursor exceeds
// the placeholders, each position beyond the end counting as one.
int CursorOffset(std::string_view tmpl, char placeholder, int cursor);
// The cursor an entry starts with: 0 means "on the last character", and every
// value is brought into 1 .. length + 1 so that no key can reach outside the
// working value.
int StartingCursor(uint8_t cursor, size_t length);

// Redraws the whole field in the current colours and puts the cursor in it.
void ShowField(const FieldEntry& entry);
// Waits for one key and applies it; sets entry.ended when it ends the entry.
void HandleKey(FieldEntry& entry);
// An accepted typed character at the cursor.
void PutChar(FieldEntry& entry, uint8_t ch);
// An accepted control code, entered as the text "<code>".
void EnterControlCode(FieldEntry& entry, uint8_t code);
