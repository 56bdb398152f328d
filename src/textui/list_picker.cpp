// The list picker: a framed box in which the entries of a body list scroll past
// a fixed middle row holding the highlighted entry, with a key-help panel beside
// it. A temporary entry hung at the end of the list lets the user leave without
// a choice; it is taken away again before the picker returns.
#include "textui/list_picker.h"

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

// clang-format off
constexpr const char* HelpLines[10] = {
    "go up",             "  up arrow, mouse up",
    "go down",           "  down arrow, mouse down",
    "go to first entry", "  Home, Page Up",
    "go to last entry",  "  End, Page Down",
    "select item",       "  Enter, mouse button",
};
// clang-format on

// One row of the list area: the label and blanks up to the list's width, then a
// line end. The area is one column wider than the entries, so the line end
// never wraps; a label longer than the width is cut so the box keeps its shape.
void WriteEntryRow(std::string_view label, int width) {
  if (label.size() > size_t(width)) label = label.substr(0, size_t(width));
  WriteText(label);
  for (int i = int(label.size()); i < width; ++i) WriteChar(' ');
  WriteLine();
}

void DrawHelpPanel(int left, int top, int width, uint8_t boxBackground, uint8_t helpTitleColour,
                   uint8_t boxForeground) {
  SetTextWindow(left + width + 4, top + 1, ScreenColumns, ScreenRows);
  GotoXY(1, 1);
  SetTextBackground(boxForeground);
  for (int line = 0; line < 10; ++line) {
    // Action lines (the first, third, ...) in the title colour, key lines under them.
    SetTextColour(line % 2 == 0 ? helpTitleColour : boxBackground);
    WriteLine(HelpLines[line]);
  }
}

// Redraws the 2 * halfRows + 1 visible rows around the current entry. Only
// halfRows nodes are walked each way, so the cost does not grow with the list.
void DrawVisibleRows(const BodyNode* current, int halfRows, int width, uint8_t boxBackground,
                     uint8_t boxForeground) {
  const BodyNode* topmost = current;
  int above = 0;
  while (topmost->prev != nullptr && above < halfRows) {
    topmost = topmost->prev;
    ++above;
  }
  int below = 0;
  for (const BodyNode* n = current; n->next != nullptr && below < halfRows; n = n->next) ++below;

  GotoXY(1, 1);
  for (int i = above; i < halfRows; ++i) WriteEntryRow({}, width);
  for (const BodyNode* n = topmost; n != current; n = n->next) WriteEntryRow(n->label, width);
  SetTextColour(boxBackground);
  SetTextBackground(boxForeground);
  WriteEntryRow(current->label, width);
  SetTextColour(boxForeground);
  SetTextBackground(boxBackground);
  const BodyNode* n = current->next;
  for (int i = 0; i < below; ++i, n = n->next) WriteEntryRow(n->label, width);
  for (int i = below; i < halfRows; ++i) WriteEntryRow({}, width);
}

// Applies a picker's extended key to the current entry. There is no wrap-around,
// and the Page keys jump like Home and End.
void MoveByScanCode(uint8_t scan, BodyNode* first, BodyNode*& current) {
  switch (scan) {
    case ScanHome:
    case ScanPgUp: current = first; break;
    case ScanUp:
      if (current->prev != nullptr) current = current->prev;
      break;
    case ScanEnd:
    case ScanPgDn:
      while (current->next != nullptr) current = current->next;
      break;
    case ScanDown:
      if (current->next != nullptr) current = current->next;
      break;
    default: break;
  }
}

// The entry shown in the list area's row (0 = its top row) beside the current
// one in the middle row, or none where the row is blank.
BodyNode* EntryInRow(BodyNode* current, int row, int halfRows) {
  BodyNode* node = current;
  for (int step = row - halfRows; node != nullptr && step < 0; ++step) node = node->prev;
  for (int step = row - halfRows; node != nullptr && step > 0; --step) node = node->next;
  return node;
}

// The wheel moves the highlight as Up and Down; a click on an entry chooses
// it, as Enter on it would. Anything else of the mouse does nothing.
void ActOnMouse(int listLeft, int listTop, int width, int halfRows, BodyNode* first, BodyNode*& current,
                uint8_t& key) {
  const MouseEvent event = TakeMouseEvent();
  if (event.action == MouseAction::WheelUp) MoveByScanCode(ScanUp, first, current);
  if (event.action == MouseAction::WheelDown) MoveByScanCode(ScanDown, first, current);
  if (event.action != MouseAction::Press || event.button != MouseButton::Left) return;
  const int column = event.column - listLeft, row = event.row - listTop;
  if (column < 0 || column >= width || row < 0 || row > 2 * halfRows) return;
  BodyNode* entry = EntryInRow(current, row, halfRows);
  if (entry == nullptr) return;
  current = entry;
  key = KeyEnter;
}

}  // namespace

void PickFromList(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t boxBackground,
                  uint8_t helpTitleColour, uint8_t boxForeground, std::string_view extraText, BodyList list,
                  BodyNode*& chosen, bool& cancelled) {
  int halfRows = (int(height) - 1) / 2;  // truncates toward zero: heights 0, 1, 2 give 0

  BodyNode* extra = AppendNode(list);
  extra->label = std::string(extraText.substr(0, LabelCapacity));
  RewindList(list);
  BodyNode* first = list;
  chosen = first;

  SetTextColour(boxForeground);
  SetTextBackground(boxBackground);
  // One row taller than the frame, so writing the last corner does not scroll.
  SetTextWindow(left, top, left + width + 1, top + height + 2);
  DrawFrame(width, height);
  DrawHelpPanel(left, top, width, boxBackground, helpTitleColour, boxForeground);

  SetTextWindow(left + 1, top + 1, left + width + 1, top + height + 1);
  SetTextBackground(boxBackground);
  SetTextColour(boxForeground);
  GotoXY(1, 1);
  SetCursorVisible(false);
  cancelled = false;

  const uint8_t mouseBefore = WantMouse(MouseClicks | MouseWheel);
  uint8_t key = 0;
  do {
    DrawVisibleRows(chosen, halfRows, width, boxBackground, boxForeground);
    key = ReadKey();
    if (key != 0) {
      // Any ordinary key on the temporary entry leaves, as Esc does anywhere.
      cancelled = key == KeyEsc || chosen->next == nullptr;
    } else if (const uint8_t scan = ReadKey(); scan == ScanMouse) {
      ActOnMouse(left + 1, top + 1, width, halfRows, first, chosen, key);
      // A click on the temporary entry leaves like Enter on it.
      cancelled = key == KeyEnter && chosen->next == nullptr;
    } else {
      MoveByScanCode(scan, first, chosen);
    }
  } while (key != KeyEnter && !cancelled);
  WantMouse(mouseBefore);

  // The temporary entry is the last node; taking it away leaves the list, the
  // last node's missing next included, exactly as the caller handed it over.
  // The caller's variable must not be left pointing at the released node.
  if (chosen == extra) chosen = nullptr;
  RemoveLastNode(list);
}
