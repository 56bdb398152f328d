// The vertical menu: fixed texts placed anywhere in the current window, a
// highlight moved with Up and Down, Enter to choose.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int MaxMenuItems = 20;
constexpr size_t MenuTextCapacity = 52;

struct MenuItem {
  std::string text;     // at most MenuTextCapacity characters
  uint8_t column = 0;   // relative to the current window
  uint8_t row = 0;
};
// Items are numbered from 1: item i is items[i - 1].
using Menu = std::array<MenuItem, MaxMenuItems>;

// key comes back KeyEnter or KeyEsc (when allowed); choice is 1-based, in and out.
void RunMenu(Menu& items, int count, bool escAllowed, bool redrawChoice, uint8_t& key, int& choice);
// The highlight attribute: foreground and background swapped, bright bit cleared.
void SwapHighlight();
