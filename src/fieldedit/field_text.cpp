// The conversions between a value in template form and the working value, and
// where the cursor stands in the drawn field.
#include <algorithm>

#include "fieldedit/field_editor.h"
#include "fieldedit/field_entry.h"

int CountChar(std::string_view s, char c) { return int(std::count(s.begin(), s.end(), c)); }

std::string ExtractValue(std::string_view text, std::string_view tmpl, char placeholder, char displayFill,
                         char resultFill) {
  std::string working;
  size_t n = std::min(text.size(), tmpl.size());
  for (size_t i = 0; i < n; ++i) {
    if (tmpl[i] == placeholder) working.push_back(text[i]);
  }
  // A value handed back padded with fill is edited as what was typed; leading
  // and inner blanks are the user's own and stay.
  while (!working.empty() && (working.back() == displayFill || working.back() == resultFill)) {
    working.pop_back();
  }
  return working;
}

std::string MergeValue(std::string_view working, std::string_view tmpl, char placeholder, char fill) {
  std::string merged;
  merged.reserve(tmpl.size());
  size_t used = 0;
  for (char t : tmpl) {
    if (t != placeholder) {
      merged.push_back(t);
    } else if (used < working.size()) {
      merged.push_back(working[used++]);
    } else {
      merged.push_back(fill);
    }
  }
  return merged;
}

int CursorOffset(std::string_view tmpl, char placeholder, int cursor) {
  int counted = 0;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == placeholder && ++counted == cursor) return int(i);
  }
  // Past the last placeholder every further position counts as one, so the
  // cursor after a full value stands behind any trailing literals.
  return int(tmpl.size()) + (cursor - counted) - 1;
}

int StartingCursor(uint8_t cursor, size_t length) {
  int start = cursor == 0 ? int(length) : int(cursor);
  // An empty value asked to start "on its last character" starts at the only
  // position it has; a cursor beyond the value starts just after it.
  return std::clamp(start, 1, int(length) + 1);
}
