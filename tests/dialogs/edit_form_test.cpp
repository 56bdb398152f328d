#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/body_list.h"
#include "dialog_screen.h"
#include "dialogs/body_dialogs.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "support/console_state.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace {

using screen::At;
using screen::Padded;
using screen::Side;

const std::string Del25 = Repeat("<Del>", 25);
// Down from the toggle to EXIT, and Enter on it.
const char* const LeaveByExit = "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>";

Body Earth() {
  return Body{.name = "Earth",
              .mass = 5.9736e24,
              .colour = 9,
              .radius = 6.378e6,
              .x = 1.496e11,
              .y = 0,
              .z = 0,
              .vx = 0,
              .vy = 29780,
              .vz = 0,
              .enabled = true};
}

// The screen row of form item 1 to 10; "EXIT" stands on row 18.
int ItemScreenRow(int item) { return item == 11 ? 18 : item + 6; }

// The item shown highlighted (black on light grey becomes light grey on black).
int HighlightedItem() {
  int found = 0;
  for (int item = 1; item <= 11; ++item) {
    int column = item == 11 ? 38 : 3;
    if (HeadlessAttribute(column, ItemScreenRow(item)) == 0x07) {
      EXPECT_EQ(found, 0) << "two items highlighted";
      found = item;
    }
  }
  return found;
}

// A form row: the label at screen column 3, the value from column 25.
std::string FormRow(std::string_view label, std::string_view value) {
  return Side(Padded(" " + std::string(label), 23) + std::string(value), 78);
}

void RunUntilIdle(Body& body) { EXPECT_THROW(EditBodyForm(body), NoKeyQueued); }

TEST(EditBodyForm, Screen) {
  StartConsole();
  Body body = Earth();
  RunUntilIdle(body);
  WritePicture("edit-form");
  // clang-format off
  EXPECT_TRUE(RowsAre(1, {
      screen::Top(78),
      Side(screen::Centred("EDIT BODY", 78), 78),
      Side(At(31, "Body: Earth"), 78),
      Side("", 78),
      Side("", 78),
      Side("", 78),
      FormRow("Disable body (body is now enabled)", ""),
      FormRow("Color of body:", "9"),
      FormRow("Mass of body in kg:", " 5.97360000000000E+0024"),
      FormRow("Radius of body in m:", " 6.37800000000000E+0006"),
      FormRow("X position in m:", " 1.49600000000000E+0011"),
      FormRow("Y position in m:", " 0.00000000000000E+0000"),
      FormRow("Z position in m:", " 0.00000000000000E+0000"),
      FormRow("X velocity in m/s:", " 0.00000000000000E+0000"),
      FormRow("Y velocity in m/s:", " 2.97800000000000E+0004"),
      FormRow("Z velocity in m/s:", " 0.00000000000000E+0000"),
      Side("", 78),
      Side(At(37, "EXIT"), 78),
      Side("", 78),
      Side(screen::Centred("Select option with arrow keys or mouse and", 78), 78),
      Side(screen::Centred("then hit enter or press mouse button.", 78), 78),
      screen::Bottom(78),
  }));
  // clang-format on
  EXPECT_TRUE(AttributesAre(1, 1, 80, 0x79)) << "frame";
  EXPECT_TRUE(AttributesAre(2, 36, 44, 0x74)) << "title in red";
  EXPECT_TRUE(AttributesAre(3, 32, 37, 0x79));
  EXPECT_TRUE(AttributesAre(3, 38, 42, 0x71)) << "the name in blue";
  EXPECT_TRUE(AttributesAre(7, 3, 37, 0x07)) << "item 1 highlighted, all 35 characters";
  EXPECT_TRUE(AttributesAre(8, 3, 16, 0x70)) << "labels black on light grey";
  EXPECT_TRUE(AttributesAre(8, 25, 27, 0x17)) << "the colour text, 3 wide";
  for (int row = 9; row <= 16; ++row) EXPECT_TRUE(AttributesAre(row, 25, 49, 0x17)) << row;
  EXPECT_TRUE(AttributesAre(18, 38, 41, 0x70));
  EXPECT_TRUE(AttributesAre(20, 20, 61, 0x79));
  EXPECT_FALSE(HeadlessCursorShown());
}

TEST(EditBodyForm, FieldBeingEditedIsLightBlueOnCyan) {
  StartConsole();
  Body body = Earth();
  Keys("<Down><Down><Enter>");
  RunUntilIdle(body);
  EXPECT_TRUE(AttributesAre(9, 25, 49, 0x39));
  EXPECT_EQ(HeadlessRow(9).substr(24, 25), " 5.97360000000000E+0024  ");
  EXPECT_EQ(HeadlessCursorColumn(), 25);
  EXPECT_EQ(HeadlessCursorRow(), 9);
  EXPECT_TRUE(HeadlessCursorShown());
}

TEST(EditBodyForm, LeavingAtOnceTakesEveryValueFromItsText) {
  for (const char* leave : {"<Esc>", LeaveByExit}) {
    Body body = Earth();
    body.x = 0.1 + 0.2;  // 0.30000000000000004: more digits than the form keeps
    body.mass = 1.0 / 3;
    body.vz = -1.5E-3;
    ExpectScreenRestored(leave, leave, [&] { EditBodyForm(body); });
    EXPECT_EQ(body.x, 0.3) << leave;
    EXPECT_EQ(body.mass, 0.333333333333333) << leave;
    EXPECT_EQ(body.vz, -1.5E-3) << leave;
    EXPECT_EQ(body.vy, 29780) << leave;
    EXPECT_EQ(body.colour, 9) << leave;
    EXPECT_TRUE(body.enabled) << leave;
    EXPECT_EQ(body.name, "Earth");
  }
}

TEST(EditBodyForm, AValueWithoutANumberFormIsLeftAsItWas) {
  // A diverged run can leave such values; their texts do not read back, and
  // the form must not put a zero in their place.
  const double infinity = std::numeric_limits<double>::infinity();
  for (const char* leave : {"<Esc>", LeaveByExit}) {
    Body body = Earth();
    body.mass = infinity;
    body.vx = -infinity;
    body.radius = std::numeric_limits<double>::quiet_NaN();
    StartConsole();
    Keys(leave);
    EditBodyForm(body);
    EXPECT_EQ(body.mass, infinity) << leave;
    EXPECT_EQ(body.vx, -infinity) << leave;
    EXPECT_TRUE(std::isnan(body.radius)) << leave;
    EXPECT_EQ(body.vy, 29780) << leave;
  }
}

TEST(EditBodyForm, ColourField) {
  struct Case {
    std::string typed;  // over the colour text "9", the cursor on its first place
    uint8_t colour;
    std::string shown;
  };
  // clang-format off
  const Case cases[] = {
      {"300", 44, "44 "}, {"999", 231, "231"}, {"0", 0, "0  "},    {"255", 255, "255"},
      {"256", 0, "0  "},  {"<Del>", 9, "9  "}, {"1 2", 9, "9  "}, {" 12", 12, "12 "},
      {"0077", 7, "7  "},  // a full field takes the fourth digit in its last place: 007
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string keys = "<Down><Enter>" + c.typed + "<Enter>";
    StartConsole();
    Body body = Earth();
    Keys(keys);
    RunUntilIdle(body);
    EXPECT_EQ(HeadlessRow(8).substr(24, 3), c.shown) << c.typed;
    EXPECT_EQ(body.colour, 9) << "nothing is stored before the form is left";

    StartConsole();
    Keys(keys + "<Esc>");
    EditBodyForm(body);
    EXPECT_EQ(body.colour, c.colour) << c.typed;
  }
}

TEST(EditBodyForm, RealFields) {
  struct Case {
    int item;
    std::string typed;  // into the emptied field
    double Body::*field;
    double value;
    std::string shown;
  };
  const Case cases[] = {
      {3, "5.9736e24", &Body::mass, 5.9736e24, " 5.97360000000000E+0024"},
      {4, "-1", &Body::radius, -1, "-1.00000000000000E+0000"},
      {5, "  2.5E11", &Body::x, 2.5e11, " 2.50000000000000E+0011"},
      {8, ".", &Body::vx, 0, " 0.00000000000000E+0000"},
      {10, "1E-3", &Body::vz, 0.001, " 1.00000000000000E-0003"},
      // Entries that do not convert are dropped; the old text comes back.
      {3, "1..2", &Body::mass, 5.9736e24, " 5.97360000000000E+0024"},
      {9, "", &Body::vy, 29780, " 2.97800000000000E+0004"},
      {6, "1 5", &Body::y, 0, " 0.00000000000000E+0000"},
      {7, "E5", &Body::z, 0, " 0.00000000000000E+0000"},
  };
  for (const Case& c : cases) {
    const std::string keys = Repeat("<Down>", c.item - 1) + "<Enter>" + Del25 + c.typed + "<Enter>";
    StartConsole();
    Body body = Earth();
    Keys(keys);
    RunUntilIdle(body);
    EXPECT_EQ(HeadlessRow(ItemScreenRow(c.item)).substr(24, 25), Padded(c.shown, 25)) << c.typed;

    StartConsole();
    Keys(keys + "<Esc>");
    EditBodyForm(body);
    EXPECT_EQ(body.*c.field, c.value) << c.typed;
  }
}

TEST(EditBodyForm, UpAndDownLeaveAFieldAndMoveOn) {
  struct Case {
    const char* what;
    std::string keys;
    int highlighted;
  };
  // clang-format off
  const Case cases[] = {
      {"Enter in the mass field", "<Down><Down><Enter><Enter>", 3},
      {"Down from the mass field", "<Down><Down><Enter><Down>", 4},
      {"Up from the mass field", "<Down><Down><Enter><Up>", 2},
      {"Down from the Z velocity field", Repeat("<Down>", 9) + "<Enter><Down>", 11},
      {"Up from the colour field", "<Down><Enter><Up>", 1},
      {"the toggle after Up to it stays", "<Down><Enter><Up><Enter>", 1},
      {"the toggle moves on Down after a Down",
       "<Down><Down><Enter><Down><Up><Up><Up><Enter>", 2},
      {"the toggle stays after an Enter", "<Down><Enter><Enter><Up><Enter>", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    StartConsole();
    Body body = Earth();
    Keys(c.keys);
    RunUntilIdle(body);
    EXPECT_EQ(HighlightedItem(), c.highlighted) << c.what;
  }
}

TEST(EditBodyForm, AFieldLeftWithUpOrDownKeepsItsValue) {
  StartConsole();
  Body body = Earth();
  Keys("<Down><Down><Enter>" + Del25 + "2E3<Down><Enter>" + Del25 + "7<Up><Esc>");
  EditBodyForm(body);
  EXPECT_EQ(body.mass, 2000);
  EXPECT_EQ(body.radius, 7);
  EXPECT_EQ(body.x, 1.496e11);
}

// Keys and clicks in the order the user gives them: a step is keys, or a
// left click on a screen cell when it has no keys.
struct Step {
  std::string keys;
  int column = 0, row = 0;
};

void Script(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!step.keys.empty()) Keys(step.keys);
    else ClickCell(step.column, step.row);
  }
}

// A click anywhere on a field's row opens it as Enter on it does, from the
// menu and from another field, which keeps what was typed into it; a click
// on the toggle or EXIT from a field acts as Enter on them; a click on no
// item leaves the field for the menu.
TEST(EditBodyForm, AClickOnAFieldsRowOpensIt) {
  const int mass = ItemScreenRow(3), radius = ItemScreenRow(4);
  struct Case {
    const char* what;
    std::vector<Step> steps;  // then Esc, unless the form is left by them
    double mass, radius;
    bool enabled = true;
    bool leaves = false;
  };
  const Case cases[] = {
      {"on the mass value", {{"", 30, mass}, {Del25 + "2E3<Enter>"}}, 2000, 6.378e6},
      {"on the radius label", {{"", 5, radius}, {Del25 + "7<Enter>"}}, 5.9736e24, 7},
      {"on the radius value from the mass field",
       {{"<Down><Down><Enter>" + Del25 + "2E3"}, {"", 40, radius}, {Del25 + "7<Enter>"}},
       2000,
       7},
      {"on the toggle from the mass field",
       {{"<Down><Down><Enter>" + Del25 + "2E3"}, {"", 5, ItemScreenRow(1)}},
       2000,
       6.378e6,
       false},
      {"on EXIT from the mass field",
       {{"<Down><Down><Enter>" + Del25 + "5"}, {"", 38, 18}},
       5,
       6.378e6,
       true,
       true},
      {"on no item from the mass field", {{"<Down><Down><Enter>" + Del25 + "5"}, {"", 70, 19}}, 5, 6.378e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartConsole();
    Body body = Earth();
    Script(c.steps);
    if (!c.leaves) Keys("<Esc>");
    EditBodyForm(body);
    EXPECT_EQ(HeadlessScriptLeft(), 0u);
    EXPECT_EQ(body.mass, c.mass);
    EXPECT_EQ(body.radius, c.radius);
    EXPECT_EQ(body.enabled, c.enabled);
  }
}

// The first click opens the field with the cursor on its sign column, as
// Enter does; a click in the open field puts the cursor where it points.
// A click on no item leaves the field with its item highlighted.
TEST(EditBodyForm, ASecondClickPlacesTheCursorAndAClickElsewhereLeavesTheField) {
  StartConsole();
  Body body = Earth();
  Script({{"", 40, ItemScreenRow(5)}});
  RunUntilIdle(body);
  EXPECT_EQ(HeadlessCursorColumn(), 25);
  EXPECT_EQ(HeadlessCursorRow(), ItemScreenRow(5));
  EXPECT_TRUE(AttributesAre(ItemScreenRow(5), 25, 49, 0x39));

  StartConsole();
  Script({{"", 40, ItemScreenRow(5)}, {"", 30, ItemScreenRow(5)}});
  RunUntilIdle(body);
  EXPECT_EQ(HeadlessCursorColumn(), 30);

  StartConsole();
  Script({{"", 40, ItemScreenRow(5)}, {"", 70, 19}});
  RunUntilIdle(body);
  EXPECT_FALSE(HeadlessCursorShown());
  EXPECT_EQ(HighlightedItem(), 5);
}

TEST(EditBodyForm, ToggleChangesTheBodyAtOnce) {
  StartConsole();
  Body body = Earth();
  Keys("<Enter>");
  RunUntilIdle(body);
  EXPECT_FALSE(body.enabled);
  EXPECT_EQ(HeadlessRow(7).substr(2, 35), "Enable body  (body is now disabled)");
  EXPECT_TRUE(AttributesAre(7, 3, 37, 0x07)) << "the highlight stays on it";

  StartConsole();
  body.enabled = false;
  RunUntilIdle(body);
  EXPECT_EQ(HeadlessRow(7).substr(2, 35), "Enable body  (body is now disabled)");

  for (bool enabled : {true, false}) {
    StartConsole();
    body.enabled = enabled;
    Keys("<Enter><Enter><Esc>");
    EditBodyForm(body);
    EXPECT_EQ(body.enabled, enabled) << "toggled twice";
  }
}

TEST(EditBodyForm, EscKeepsEverythingEnteredSoFar) {
  StartConsole();
  Body body = Earth();
  Keys("<Down><Enter>12<Enter><Down><Enter>" + Del25 + "1<Enter><Up><Up><Enter><Esc>");
  EditBodyForm(body);
  EXPECT_EQ(body.colour, 12);
  EXPECT_EQ(body.mass, 1);
  EXPECT_FALSE(body.enabled);
}

}  // namespace
