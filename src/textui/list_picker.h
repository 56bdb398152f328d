// The list picker: the nodes of a body list by label in a framed, scrolling box,
// with a temporary last entry whose choice (or Esc) cancels.
#pragma once
#include <cstdint>
#include <string_view>

#include "catalogue/body_list.h"

void PickFromList(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t boxBackground,
                  uint8_t helpTitleColour, uint8_t boxForeground, std::string_view extraText, BodyList list,
                  BodyNode*& chosen, bool& cancelled);
