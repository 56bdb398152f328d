// What each key does to a field entry. A refused key beeps once and changes
// nothing; an extended key the caller did not ask for is dropped silently.
#include "fieldedit/field_editor.h"
#include "fieldedit/field_entry.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"

void Beep() {
  StartTone(1000);
  WaitMilliseconds(30);
  StopTone();
}

void PutChar(FieldEntry& entry, uint8_t ch) {
  int length = int(entry.working.size());
  if (entry.cursor > length) {
    if (length < entry.placeholders) {
      entry.working.push_back(char(ch));
      ++entry.cursor;
    } else if (entry.fullExit.Has(ch)) {
      entry.endKey = KeyEnter;
      entry.ended = true;
    } else if (!entry.beepWhenFull && length > 0) {
      // Typing on at the end of a full field keeps correcting its last character.
      entry.working.back() = char(ch);
    } else {
      // Also a template without placeholders: there is no character to replace.
      Beep();
    }
    return;
  }
  // On the last character even insert mode replaces: inserting there could
  // only push the typed character's neighbour out of a full field.
  if (entry.cursor == length || entry.overwrite) {
    entry.working[size_t(entry.cursor - 1)] = char(ch);
    ++entry.cursor;
  } else if (length < entry.placeholders) {
    entry.working.insert(size_t(entry.cursor - 1), 1, char(ch));
    ++entry.cursor;
  } else {
    Beep();
  }
}

void EnterControlCode(FieldEntry& entry, uint8_t code) {
  std::string text = "<";
  text += std::to_string(code);
  text += '>';
  int textLength = int(text.size());
  int length = int(entry.working.size());
  bool fitsWhole = length + textLength <= entry.placeholders;
  bool fitsOver = entry.cursor + textLength - 1 <= entry.placeholders;
  size_t at = size_t(entry.cursor - 1);
  if (!entry.overwrite && fitsWhole) {
    entry.working.insert(at, text);
    entry.cursor += textLength;
  } else if (entry.overwrite && (fitsWhole || fitsOver)) {
    // Overwriting takes as many characters as the text is long, fewer where
    // the value ends first; at the end of the value it is an append.
    if (entry.cursor <= length) entry.working.erase(at, size_t(textLength));
    entry.working.insert(at, text);
    entry.cursor += textLength;
  } else if (entry.fullExit.Has(code)) {
    entry.endKey = KeyEnter;
    entry.ended = true;
  } else {
    Beep();
  }
}

namespace {

void HandleExtendedKey(FieldEntry& entry, uint8_t scan) {
  bool listed = entry.extendedKeys.Has(scan);
  int length = int(entry.working.size());
  // Left and Right always move inside the value; at its ends they either end
  // the entry, when the caller asked for them, or are refused.
  if (scan == ScanLeft) {
    if (entry.cursor > 1) --entry.cursor;
    else if (listed) entry.ended = true;
    else Beep();
    return;
  }
  if (scan == ScanRight) {
    if (entry.cursor < length + 1) ++entry.cursor;
    else if (listed && length == entry.placeholders) entry.ended = true;
    else Beep();
    return;
  }
  if (!listed) return;
  switch (scan) {
    case ScanHome: entry.cursor = 1; break;
    case ScanEnd: entry.cursor = length + 1; break;
    case ScanIns: entry.overwrite = !entry.overwrite; break;
    case ScanDel:
      if (entry.cursor <= length) entry.working.erase(size_t(entry.cursor - 1), 1);
      break;
    default: entry.ended = true; break;
  }
}

void HandleOrdinaryKey(FieldEntry& entry, uint8_t key) {
  if (key == KeyEnter) {
    entry.ended = true;
    return;
  }
  if (key == KeyBackspace) {
    if (entry.cursor > 1) {
      entry.working.erase(size_t(entry.cursor - 2), 1);
      --entry.cursor;
    } else {
      Beep();
    }
    return;
  }
  if (key < 32) {
    if (entry.allowed.Has(key)) EnterControlCode(entry, key);
    else Beep();
    return;
  }
  // A lower-case letter the field does not take is tried as its capital, and
  // the capital is what the caller sees as the last key.
  if (key >= 'a' && key <= 'z' && !entry.allowed.Has(key)) {
    key = uint8_t(key - 32);
    entry.endKey = key;
  }
  if (entry.allowed.Has(key)) PutChar(entry, key);
  else Beep();
}

// A click inside the field puts the cursor on the character clicked (on the
// next placeholder when a literal was clicked, never beyond the value's end);
// the right button anywhere ends the entry as Enter does. A left click on
// another row ends it too where the caller asked for that (MouseScan), so
// that a form can open the field clicked.
void HandleMouse(FieldEntry& entry) {
  const MouseEvent event = TakeMouseEvent();
  entry.endKey = 0;
  if (event.action != MouseAction::Press) return;
  if (event.button == MouseButton::Right) {
    entry.endKey = KeyEnter;
    return;
  }
  if (event.button != MouseButton::Left) return;
  const uint16_t topLeft = WindowTopLeft();
  const int offset = event.column - (topLeft & 0xFF) - entry.column;
  if (event.row - (topLeft >> 8) != entry.row) {
    if (entry.extendedKeys.Has(ScanMouse)) {
      entry.endKey = ScanMouse;
      entry.ended = true;
    }
    return;
  }
  if (offset < 0 || offset >= int(entry.tmpl.size())) return;
  const int cursor = CountChar(std::string_view(entry.tmpl).substr(0, size_t(offset)), entry.placeholder) + 1;
  entry.cursor = std::min(cursor, int(entry.working.size()) + 1);
}

}  // namespace

void HandleKey(FieldEntry& entry) {
  const uint8_t mouseBefore = WantMouse(MouseClicks);
  // KeyPressed lets the platform idle until input comes, so this wait is cheap.
  while (!KeyPressed()) {}
  entry.endKey = ReadKey();
  if (entry.endKey == 0 && MouseEventToCome()) {
    ReadKey();
    HandleMouse(entry);
  } else if (entry.endKey == 0) {
    entry.endKey = ReadKey();
    HandleExtendedKey(entry, entry.endKey);
  } else {
    HandleOrdinaryKey(entry, entry.endKey);
  }
  // A key that the steps above turned into Enter ends the entry too.
  if (entry.endKey == KeyEnter) entry.ended = true;
  WantMouse(mouseBefore);
}
