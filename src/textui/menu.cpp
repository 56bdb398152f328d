#include "textui/menu.h"

#include <algorithm>
#include <string_view>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

void SwapHighlight() {
  uint8_t a = TextAttribute();
  // Foreground and background trade places and blink stays; the bright bit is
  // cleared, so the swap is not its own inverse for bright colours.
  SetTextAttribute(uint8_t(((a & 0x07) << 4) | ((a & 0x70) >> 4) | (a & 0x80)));
}

namespace {

// An item holds at most MenuTextCapacity characters; a longer std::string shows
// only what such an item could hold.
void WriteItemText(const MenuItem& item) {
  WriteText(std::string_view(item.text).substr(0, MenuTextCapacity));
}

void DrawItems(Menu& items, int count, int choice) {
  for (int i = 1; i <= count; ++i) {
    const MenuItem& item = items[i - 1];
    GotoXY(item.column, item.row);
    if (i == choice) {
      SwapHighlight();
      WriteItemText(item);
      SwapHighlight();
    } else {
      WriteItemText(item);
    }
  }
}

// The pointer over an item highlights it, as Up and Down would; a click on one
// chooses it, as Enter. Elsewhere the mouse does nothing.
void ActOnMouse(const Menu& items, int count, uint8_t& key, int& choice) {
  const MouseEvent event = TakeMouseEvent();
  const int item = MenuItemUnder(items, count, event);
  if (item == 0) return;
  if (event.action == MouseAction::Move) choice = item;
  if (event.action == MouseAction::Press && event.button == MouseButton::Left) {
    choice = item;
    key = KeyEnter;
  }
}

}  // namespace

int MenuItemUnder(const Menu& items, int count, const MouseEvent& event) {
  const uint16_t topLeft = WindowTopLeft();
  const int column = event.column - (topLeft & 0xFF), row = event.row - (topLeft >> 8);
  for (int i = 1; i <= std::min(count, MaxMenuItems); ++i) {
    const MenuItem& item = items[i - 1];
    const int width = std::max(int(std::min(item.text.size(), MenuTextCapacity)), int(item.reach));
    if (row == item.row && column >= item.column && column < item.column + width) return i;
  }
  return 0;
}

void RunMenu(Menu& items, int count, bool escAllowed, bool redrawChoice, uint8_t& key, int& choice) {
  // The callers pass 1..20 items and a choice among them; anything else is
  // brought into range so that no item outside the array is touched.
  if (count < 1) count = 1;
  if (count > MaxMenuItems) count = MaxMenuItems;
  if (choice < 1) choice = 1;
  if (choice > count) choice = count;
  const uint8_t mouseBefore = WantMouse(MouseClicks | MouseMotion);
  for (;;) {
    DrawItems(items, count, choice);
    key = ReadKey();
    if (key == 0) {
      // The end test below reads the scan code, as the key of an extended key.
      key = ReadKey();
      if (key == ScanUp && choice > 1) --choice;
      else if (key == ScanDown && choice < count) ++choice;
      else if (key == ScanMouse) ActOnMouse(items, count, key, choice);
    }
    if (key == KeyEnter || (key == KeyEsc && escAllowed)) break;
  }
  WantMouse(mouseBefore);
  if (redrawChoice) {
    const MenuItem& item = items[choice - 1];
    GotoXY(item.column, item.row);
    WriteItemText(item);
  }
}
