// The vertical menu: fixed texts placed anywhere in the current window, a
// highlight moved with Up and Down, Enter to choose.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/mouse.h"

constexpr int MaxMenuItems = 20;
constexpr size_t MenuTextCapacity = 52;

struct MenuItem {
  std::string text;    // at most MenuTextCapacity characters
  uint8_t column = 0;  // relative to the current window
  uint8_t row = 0;
  // How many columns from `column` the pointer finds the item in; 0: its
  // text's. A form's item takes its row's value too.
  uint8_t reach = 0;
};
// Items are numbered from 1: item i is items[i - 1].
using Menu = std::array<MenuItem, MaxMenuItems>;

// key comes back KeyEnter or KeyEsc (when allowed); choice is 1-based, in and out.
void RunMenu(Menu& items, int count, bool escAllowed, bool redrawChoice, uint8_t& key, int& choice);
// The highlight attribute: foreground and background swapped, bright bit cleared.
void SwapHighlight();
// The item (1-based) a pointer event is over, in the current window; 0 for none.
int MenuItemUnder(const Menu& items, int count, const MouseEvent& event);
