// Adding, editing and deleting bodies: the commands that change which bodies
// the catalogue holds, keeping the list's invariants and the centre node valid.
#include "dialogs/body_dialogs.h"

#include <algorithm>
#include <string>

#include "dialogs/prompts.h"
#include "fieldedit/char_set.h"
#include "fieldedit/field_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "textui/list_picker.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

constexpr uint8_t PickerColumn = 11, PickerRow = 13;
constexpr std::string_view PlaceholderLabel = "ADD BODY";
constexpr std::string_view ConfirmQuestion = "Are you sure you want to delete ";

// The confirmation window is as wide as its question, the name, "? ", the
// one-letter answer and a blank; left 3 leaves room for 77 columns, which a
// body name (at most 25 characters) never needs.
uint8_t ConfirmationWidth(const std::string& label) {
  size_t width = label.size() + ConfirmQuestion.size() + 4;
  return uint8_t(std::min<size_t>(width, 77));
}

bool ConfirmDeletion(const std::string& label) {
  OpenFramedWindow(3, 15, ConfirmationWidth(label), 1, LightBlue, LightGrey, LightBlue);
  SetTextColour(LightBlue);
  WriteText(ConfirmQuestion);
  SetTextColour(Blue);
  WriteText(label);
  SetTextColour(LightBlue);
  WriteText("? ");
  std::string answer = "N";
  uint8_t endKey = 0;
  SetInputColours();
  SetCursorVisible(true);
  EditYesNo(uint8_t(WhereX()), 1, EnterChar, answer, endKey);
  CloseFramedWindow();
  return answer == "Y" && endKey == KeyEnter;
}

Body* NewBody() {
  Body* body = new Body;
  body->colour = 1;
  body->enabled = true;
  return body;
}

}  // namespace

void PickBody(uint8_t column, uint8_t row, BodyList list, BodyNode*& chosen, bool& cancelled) {
  PickFromList(column, row, 25, 9, LightBlue, Blue, LightGrey, "EXIT", list, chosen, cancelled);
}

void DeleteBody(BodyNode*& centreNode, BodyList& list) {
  OpenDialogWindow(10, 10, 55, 14, 50, "DELETE BODY");
  WriteCentred(2, 50, "Choose the body to be deleted");

  RewindList(list);
  BodyNode* chosen = nullptr;
  bool cancelled = true;
  PickBody(PickerColumn, PickerRow, list, chosen, cancelled);
  if (!cancelled && ConfirmDeletion(chosen->label)) {
    UnlinkNode(list, chosen);
    // The first remaining body takes over as the centre (none when the list
    // is now empty).
    if (chosen == centreNode) centreNode = list;
    delete chosen->body;
    delete chosen;
  }
  CloseFramedWindow();
}

void AddEditBody(BodyNode*& centreNode, BodyList& list) {
  OpenDialogWindow(10, 9, 55, 15, 55, "ADD/EDIT BODY");
  WriteCentred(2, 55, "Choose the body to be edited");
  WriteCentred(3, 55, "or choose 'ADD BODY'");

  // The placeholder is an ordinary last node while the dialog runs; it becomes
  // the new body's node once the body has a name, and goes away otherwise.
  RewindList(list);
  BodyNode* placeholder = AppendNode(list);
  placeholder->body = NewBody();
  placeholder->label = PlaceholderLabel;

  BodyNode* chosen = nullptr;
  bool cancelled = true;
  PickBody(PickerColumn, PickerRow, list, chosen, cancelled);
  bool added = false;
  if (!cancelled) {
    if (chosen != placeholder) {
      EditBodyForm(*chosen->body);
    } else {
      EnterBodyName(placeholder->label);
      if (!placeholder->label.empty()) {
        placeholder->body->name = placeholder->label.substr(0, NameCapacity);
        // The form has no cancel: once named, the body stays.
        EditBodyForm(*placeholder->body);
        added = true;
      }
    }
  }
  if (!added) {
    Body* unused = placeholder->body;
    RemoveLastNode(list);
    delete unused;
  }
  // A body added to an empty catalogue becomes the centre body.
  if (centreNode == nullptr) centreNode = list;
  CloseFramedWindow();
}
