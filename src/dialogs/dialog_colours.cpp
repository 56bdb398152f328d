// The colours and the window every dialog of this subsystem shares.
#include "dialogs/prompts.h"

#include "platform/console.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

void SetInputColours() {
  SetTextColour(LightGrey);
  SetTextBackground(LightBlue);  // a background keeps its low three bits: blue
}

void SetDialogColours() {
  SetTextColour(LightBlue);
  SetTextBackground(LightGrey);
}

void OpenDialogWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint16_t titleWidth,
                      std::string_view title) {
  OpenFramedWindow(left, top, width, height, LightBlue, LightGrey, LightBlue);
  SetTextColour(Red);
  WriteCentred(1, titleWidth, title);
  SetTextColour(LightBlue);
}
