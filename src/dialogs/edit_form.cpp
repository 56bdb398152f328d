// The edit-body form: every editable value of one body on one screen. The form
// edits texts, not the body: a text is replaced only by an entry that converts,
// and the body takes its values from the texts when the form is left, so a
// field left with Up or Down still counts.
#include <string>

#include "catalogue/number_text.h"
#include "dialogs/body_dialogs.h"
#include "dialogs/prompts.h"
#include "fieldedit/char_set.h"
#include "fieldedit/field_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "textui/menu.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

constexpr int FormItems = 11;
constexpr int ToggleItem = 1, ColourItem = 2, FirstRealItem = 3, ExitItem = 11;
constexpr int RealCount = 8;
constexpr uint8_t ValueColumn = 24;
constexpr uint8_t ColourWidth = 3, RealWidth = 25;
constexpr int RealTextWidth = 23;

// Both texts are 35 characters, so the one replaces the other on screen.
constexpr std::string_view DisableText = "Disable body (body is now enabled) ";
constexpr std::string_view EnableText = "Enable body  (body is now disabled)";

constexpr std::string_view RealLabels[RealCount] = {
    "Mass of body in kg:", "Radius of body in m:", "X position in m:",   "Y position in m:",
    "Z position in m:",    "X velocity in m/s:",   "Y velocity in m/s:", "Z velocity in m/s:",
};

double* RealField(Body& body, int i) {
  double* fields[RealCount] = {&body.mass, &body.radius, &body.x,  &body.y,
                               &body.z,    &body.vx,     &body.vy, &body.vz};
  return fields[i];
}

// The value texts while the form is open.
struct FormTexts {
  std::string colour;
  std::string reals[RealCount];
};

uint8_t ItemRow(int item) { return uint8_t(item + 3); }

std::string_view ToggleText(bool enabled) { return enabled ? DisableText : EnableText; }

// A field's item takes a click anywhere on its row, its value too.
constexpr uint8_t RowReach = ValueColumn + RealWidth - 2;

void FillMenu(Menu& menu, bool enabled) {
  menu[ToggleItem - 1] = {std::string(ToggleText(enabled)), 2, ItemRow(ToggleItem), RowReach};
  menu[ColourItem - 1] = {"Color of body:", 2, ItemRow(ColourItem), RowReach};
  for (int i = 0; i < RealCount; ++i) {
    int item = FirstRealItem + i;
    menu[item - 1] = {std::string(RealLabels[i]), 2, ItemRow(item), RowReach};
  }
  menu[ExitItem - 1] = {"EXIT", 37, 15};
}

// How a field was left: with Up or Down (direction -1 or +1), or with a click
// on another row, which names the item clicked (0: none, or not a click).
struct FieldExit {
  int16_t direction = 0;
  int clickedItem = 0;
};

FieldExit FieldExitOf(uint8_t endKey, const Menu& menu) {
  FieldExit exit;
  exit.direction = DirectionOfEndKey(endKey);
  if (endKey == ScanMouse) exit.clickedItem = MenuItemUnder(menu, FormItems, TakeMouseEvent());
  return exit;
}

void DrawForm(const Body& body, const FormTexts& texts) {
  OpenDialogWindow(2, 2, 78, 20, 78, "EDIT BODY");
  SetTextWindow(7, 2, 79, 21);
  GotoXY(26, 2);
  WriteText("Body: ");
  SetTextColour(Blue);
  WriteText(body.name);

  SetInputColours();
  // The item window: every later position of the form is relative to it.
  SetTextWindow(2, 4, 79, 21);
  WritePadded(ValueColumn, ItemRow(ColourItem), ColourWidth, texts.colour);
  for (int i = 0; i < RealCount; ++i)
    WritePadded(ValueColumn, ItemRow(FirstRealItem + i), RealWidth, texts.reals[i]);

  SetDialogColours();
  WriteCentred(17, 78, "Select option with arrow keys or mouse and");
  WriteCentred(18, 78, "then hit enter or press mouse button.");
}

FieldExit EditColour(std::string& colourText, const Menu& menu) {
  std::string work = colourText;
  uint8_t endKey = 0;
  InputFieldUntil(ValueColumn, ItemRow(ColourItem), "~~~", BlankDigitChars, UpDownScans + MouseScan, work,
                  endKey);
  uint16_t errorPos = 0;
  int32_t colour = TextToInt(work, errorPos);
  if (errorPos == 0) colourText = IntToText(uint8_t(colour), 0);
  SetInputColours();
  WritePadded(ValueColumn, ItemRow(ColourItem), ColourWidth, colourText);
  return FieldExitOf(endKey, menu);
}

FieldExit EditReal(int item, std::string& realText, const Menu& menu) {
  std::string work = realText;
  uint8_t endKey = 0;
  InputFieldUntil(ValueColumn, ItemRow(item), std::string(RealWidth, '~'), RealNumberChars,
                  UpDownScans + MouseScan, work, endKey);
  uint16_t errorPos = 0;
  double value = TextToReal(work, errorPos);
  if (errorPos == 0) realText = RealToText(value, RealTextWidth);
  SetInputColours();
  WritePadded(ValueColumn, ItemRow(item), RealWidth, realText);
  return FieldExitOf(endKey, menu);
}

// The texts always hold converted numbers; a text that still did not convert
// (a value the body brought in that has no number form) leaves the body's
// value alone rather than putting a zero in its place.
void WriteBack(const FormTexts& texts, Body& body) {
  uint16_t errorPos = 0;
  int32_t colour = TextToInt(texts.colour, errorPos);
  if (errorPos == 0) body.colour = uint8_t(colour);
  for (int i = 0; i < RealCount; ++i) {
    double value = TextToReal(texts.reals[i], errorPos);
    if (errorPos == 0) *RealField(body, i) = value;
  }
}

}  // namespace

void EditBodyForm(Body& body) {
  FormTexts texts;
  texts.colour = IntToText(body.colour, 0);
  for (int i = 0; i < RealCount; ++i) texts.reals[i] = RealToText(*RealField(body, i), RealTextWidth);

  DrawForm(body, texts);
  Menu menu;
  FillMenu(menu, body.enabled);

  int choice = ToggleItem;
  int16_t direction = 0;  // of the last field run; the toggle moves on by it too
  // An item clicked while a field was open: it is taken next, as Enter on it
  // would take it.
  int clicked = 0;
  bool done = false;
  while (!done) {
    uint8_t key = KeyEnter;
    if (clicked > 0) {
      choice = clicked;
      clicked = 0;
    } else {
      SetCursorVisible(false);
      SetTextColour(Black);
      SetTextBackground(LightGrey);
      RunMenu(menu, FormItems, true, true, key, choice);
    }
    // A field being edited shows light blue on cyan.
    SetTextBackground(Cyan);
    SetTextColour(LightBlue);
    SetCursorVisible(true);

    if (key == KeyEsc || choice == ExitItem) {
      done = true;
      continue;
    }
    if (choice == ToggleItem) {
      body.enabled = !body.enabled;
      menu[ToggleItem - 1].text = std::string(ToggleText(body.enabled));
    } else {
      const FieldExit exit = choice == ColourItem
                                 ? EditColour(texts.colour, menu)
                                 : EditReal(choice, texts.reals[choice - FirstRealItem], menu);
      direction = exit.direction;
      clicked = exit.clickedItem;
    }
    if (!(choice == ToggleItem && direction < 0)) choice += direction;
  }

  WriteBack(texts, body);
  CloseFramedWindow();
}
