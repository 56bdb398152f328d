// The one-value prompts: the time step with its unit, a file name, a body name.
// None of them can be left with Esc (the field only beeps at it); an empty
// entry is the way out.
#include "dialogs/prompts.h"

#include <cmath>
#include <string>

#include "catalogue/number_text.h"
#include "fieldedit/char_set.h"
#include "fieldedit/field_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "textui/menu.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

const std::array<std::string_view, 5> TimeUnitNames = {"seconds", "minutes", "hours", "days", "years"};
// A year is the Julian year of 365.25 days.
const std::array<double, 5> TimeUnitSeconds = {1, 60, 3600, 86400, 31557600};

namespace {

constexpr uint8_t FieldRow = 1;
constexpr int TimeStepFieldLength = 20;
constexpr int BodyNameLength = 20;

// The number field of the time step, offered again, empty, until it holds a
// number or nothing; dtSeconds changes only when a number was given.
void ReadTimeStep(uint8_t column, double unitSeconds, double& dtSeconds) {
  const std::string tmpl(TimeStepFieldLength, '~');
  for (;;) {
    std::string value;
    int16_t direction = 0;
    InputField(column, FieldRow, tmpl, RealNumberChars, NoChars, value, direction);
    if (value.empty()) return;
    uint16_t errorPos = 0;
    double number = TextToReal(value, errorPos);
    // A number near the top of the range can overflow once multiplied by
    // the unit; an infinite time step would wreck every body in the first
    // iteration, so it is refused like a number that does not convert.
    double product = number * unitSeconds;
    if (errorPos == 0 && std::isfinite(product)) {
      dtSeconds = product;
      return;
    }
  }
}

}  // namespace

void EnterTimeStep(double& dt) {
  Menu units;
  for (int i = 0; i < 5; ++i) {
    units[i].text = "Enter dt in " + std::string(TimeUnitNames[i]);
    units[i].column = 14;
    units[i].row = uint8_t(5 + i);
  }

  OpenDialogWindow(17, 9, 45, 12, 45, "Entry of dt");
  SetTextColour(Blue);
  WriteCentred(2, 45, "Enter the amount of time");
  WriteCentred(3, 45, "performed on each iteration");
  SetTextColour(LightBlue);
  SetCursorVisible(false);
  WriteCentred(11, 45, "Select option with arrow keys or mouse and");
  WriteCentred(12, 45, "then hit enter or press mouse button.");

  uint8_t key = 0;
  int choice = 1;
  RunMenu(units, 5, true, false, key, choice);
  if (key == KeyEsc) {
    CloseFramedWindow();
    return;
  }

  OpenFramedWindow(5, 10, 60, 1, LightBlue, LightGrey, LightBlue);
  WriteText("Enter dt in " + std::string(TimeUnitNames[choice - 1]) + ": ");
  const uint8_t fieldColumn = uint8_t(WhereX());
  SetCursorVisible(true);
  SetInputColours();
  ReadTimeStep(fieldColumn, TimeUnitSeconds[choice - 1], dt);
  CloseFramedWindow();
  CloseFramedWindow();
}

void EnterFileName(std::string& fileName) {
  OpenFramedWindow(5, 12, 60, 1, LightBlue, LightGrey, LightBlue);
  SetTextColour(Red);
  WriteText("Enter file name: ");
  fileName.clear();
  SetCursorVisible(true);
  SetInputColours();
  int16_t direction = 0;
  InputField(18, FieldRow, std::string(FileNameCapacity, '~'), PrintableChars, NoChars, fileName, direction);
  SetDialogColours();
  CloseFramedWindow();
}

void EnterBodyName(std::string& name) {
  OpenFramedWindow(5, 12, 60, 1, LightBlue, LightGrey, LightBlue);
  WriteText("Enter body name: ");
  const uint8_t fieldColumn = uint8_t(WhereX());
  name.clear();
  SetCursorVisible(true);
  SetInputColours();
  int16_t direction = 0;
  InputField(fieldColumn, FieldRow, std::string(BodyNameLength, '~'), PrintableChars, NoChars, name,
             direction);
  SetDialogColours();
  CloseFramedWindow();
}
