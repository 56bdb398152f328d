#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "sim/simulation_screen.h"

namespace {

const char* const HelpLines[] = {
    "                  Help Screen",
    "",
    "Key(s)      Action",
    "--------------------------------",
    "*       Help (this screen)",
    "Esc     Return to main menu",
    "Enter   Change display mode",
    "-       Clear the screen",
    "PgUp    Zoom in by 100%",
    "PgDn    Zoom out by 100%",
    "Home    Zoom in by 20%",
    "End     Zoom out by 20%",
    "A-Z     Select cooresponding body",
    "        as the center body",
    "a-z     Rescale to display",
    "        cooresponding body",
    "",
    "                Display Modes",
    "Dot     Displays all bodies as pixels",
    "Trail   Same as Dot but leaves a trail",
    "Circle  Displays bodies as circles",
    "Name    Same as Circle but displays name",
    "",
};

}  // namespace

void ShowHelpScreen(int16_t graphMode) {
  RestoreCrtMode();
  for (const char* line : HelpLines) WriteLine(line);
  WriteText("Press any key to continue");
  // The second code of an extended key, and a click's ScanMouse, are left to
  // the key flush.
  const uint8_t mouseBefore = WantMouse(MouseClicks);
  ReadKey();
  WantMouse(mouseBefore);
  SetGraphMode(graphMode);
}
