// The two colour settings every dialog of this subsystem shares.
#include "dialogs/prompts.h"

#include "platform/console.h"

void SetInputColours() {
  SetTextColour(LightGrey);
  SetTextBackground(LightBlue);  // a background keeps its low three bits: blue
}

void SetDialogColours() {
  SetTextColour(LightBlue);
  SetTextBackground(LightGrey);
}
