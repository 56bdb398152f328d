// The masked field editor: one line of text typed into a template whose
// placeholder positions are editable and whose other characters are literals.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fieldedit/char_set.h"

// Number of occurrences of c in s.
int CountChar(std::string_view s, char c);

// The general editor; value is in template form, in and out. endKey is KeyEnter or
// the scan code of the extended key that ended the entry.
void EditMaskedField(uint8_t column, uint8_t row, uint8_t cursor, std::string_view tmpl, char placeholder,
                     uint8_t startMode, bool beepWhenFull, const CharSet& allowed, const CharSet& fullExit,
                     const CharSet& extendedKeys, char displayFill, char resultFill, bool trimResult,
                     std::string& value, uint8_t& endKey);

// One position that takes N or Y (y and n folded to upper case).
void EditYesNo(uint8_t column, uint8_t row, const CharSet& extendedKeys, std::string& answer,
               uint8_t& endKey);

// The dialogs' standard field: placeholder "~", overwrite mode, Home/End/Del/Ins
// plus extraKeys, trailing blanks cut. direction: -1 after Up, +1 after Down, else 0.
void InputField(uint8_t column, uint8_t row, std::string_view tmpl, const CharSet& allowed,
                const CharSet& extraKeys, std::string& value, int16_t& direction);
// The same, giving the key that ended it: KeyEnter, or the scan code of a key
// of extraKeys (ScanMouse for a left click on another row, with MouseScan in
// extraKeys; TakeMouseEvent then gives the click).
void InputFieldUntil(uint8_t column, uint8_t row, std::string_view tmpl, const CharSet& allowed,
                     const CharSet& extraKeys, std::string& value, uint8_t& endKey);
// InputField's direction for the key that ended a field: -1 for Up, +1 for
// Down, else 0.
int16_t DirectionOfEndKey(uint8_t endKey);

// 1000 Hz for 30 ms: the answer to every refused key.
void Beep();
