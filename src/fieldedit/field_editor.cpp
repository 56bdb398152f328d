// The field editor's entry points: the general masked editor and the two forms
// the dialogs use.
#include "fieldedit/field_editor.h"

#include "fieldedit/field_entry.h"
#include "platform/console.h"
#include "platform/keyboard.h"

void ShowField(const FieldEntry& entry) {
  GotoXY(entry.column, entry.row);
  WriteText(MergeValue(entry.working, entry.tmpl, entry.placeholder, entry.displayFill));
  GotoXY(entry.column + CursorOffset(entry.tmpl, entry.placeholder, entry.cursor), entry.row);
}

void EditMaskedField(uint8_t column, uint8_t row, uint8_t cursor, std::string_view tmpl, char placeholder,
                     uint8_t startMode, bool beepWhenFull, const CharSet& allowed, const CharSet& fullExit,
                     const CharSet& extendedKeys, char displayFill, char resultFill, bool trimResult,
                     std::string& value, uint8_t& endKey) {
  FieldEntry entry;
  entry.column = column;
  entry.row = row;
  entry.tmpl = std::string(tmpl);
  entry.placeholder = placeholder;
  entry.displayFill = displayFill;
  entry.overwrite = startMode == 1;
  entry.beepWhenFull = beepWhenFull;
  entry.allowed = allowed;
  entry.fullExit = fullExit;
  entry.extendedKeys = extendedKeys;
  entry.working = ExtractValue(value, entry.tmpl, placeholder, displayFill, resultFill);
  entry.cursor = StartingCursor(cursor, entry.working.size());
  entry.placeholders = CountChar(entry.tmpl, placeholder);

  do {
    ShowField(entry);
    HandleKey(entry);
  } while (!entry.ended);

  value = MergeValue(entry.working, entry.tmpl, placeholder, resultFill);
  GotoXY(column, row);
  WriteText(value);
  // The screen keeps the value as drawn; only the caller's copy is trimmed.
  if (trimResult) {
    while (!value.empty() && value.back() == resultFill) value.pop_back();
  }
  endKey = entry.endKey;
}

void EditYesNo(uint8_t column, uint8_t row, const CharSet& extendedKeys, std::string& answer,
               uint8_t& endKey) {
  EditMaskedField(column, row, 1, "~", '~', 1, false, YesNoChars, NoChars, extendedKeys, ' ', ' ', false,
                  answer, endKey);
}

void InputFieldUntil(uint8_t column, uint8_t row, std::string_view tmpl, const CharSet& allowed,
                     const CharSet& extraKeys, std::string& value, uint8_t& endKey) {
  EditMaskedField(column, row, 1, tmpl, '~', 1, false, allowed, NoChars,
                  HomeEndDelScans + InsScan + extraKeys, ' ', ' ', true, value, endKey);
}

void InputField(uint8_t column, uint8_t row, std::string_view tmpl, const CharSet& allowed,
                const CharSet& extraKeys, std::string& value, int16_t& direction) {
  uint8_t endKey = 0;
  InputFieldUntil(column, row, tmpl, allowed, extraKeys, value, endKey);
  direction = DirectionOfEndKey(endKey);
}

int16_t DirectionOfEndKey(uint8_t endKey) { return endKey == ScanUp ? -1 : endKey == ScanDown ? 1 : 0; }
