#include "dialogs/body_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "dialog_screen.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "support/console_state.h"
#include "support/screen.h"

namespace {

using screen::At;
using screen::Padded;
using Names = std::vector<std::string>;

Body Named(const std::string& name, double mass = 1) {
  return Body{.name = name, .mass = mass, .colour = 14, .radius = 1, .enabled = true};
}

// The picker's nine list rows (screen rows 14-22, columns 12-36), trailing
// blanks cut; the highlighted entry is on the middle one, row 18.
Names PickerRows() {
  Names rows;
  for (int row = 14; row <= 22; ++row) {
    std::string text = HeadlessRow(row).substr(11, 25);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

void ReleaseAfterIdle(CentredCatalogue& c) {
  // The dialog was left waiting for a key: whatever it had hung on the list is
  // still there and goes with the catalogue; the snapshots go at the next start.
  ReleaseList(c.list);
  c.centreNode = nullptr;
}

TEST(DeleteBody, PickerScreen) {
  StartConsole();
  CentredCatalogue c{Named("Sun"), Named("Earth"), Named("Mars")};
  EXPECT_THROW(DeleteBody(c.centreNode, c.list), NoKeyQueued);
  EXPECT_TRUE(RowsAre(9, {At(9, screen::Top(55)), At(9, screen::Side(screen::Centred("DELETE BODY", 50), 55)),
                          At(9, screen::Side(screen::Centred("Choose the body to be deleted", 50), 55))}));
  EXPECT_TRUE(AttributesAre(10, 29, 39, 0x74));
  EXPECT_EQ(PickerRows(), (Names{"", "", "", "", "Sun", "Earth", "Mars", "EXIT", ""}));
  EXPECT_TRUE(AttributesAre(18, 12, 36, 0x79)) << "the highlight";
  EXPECT_TRUE(AttributesAre(19, 12, 36, 0x17));
  EXPECT_EQ(HeadlessRow(14).substr(39, 5), "go up");
  ReleaseAfterIdle(c);
}

// (What the picker shows for an empty list is the picker's own affair; left
// waiting there, its temporary entry would be reachable from nowhere.)
TEST(DeleteBody, EmptyCatalogueDeletesNothing) {
  CentredCatalogue c{};
  ExpectScreenRestored("an empty catalogue", "<Enter>", [&] { DeleteBody(c.centreNode, c.list); });
  EXPECT_EQ(c.list, nullptr);
  EXPECT_EQ(c.centreNode, nullptr);
}

TEST(DeleteBody, ConfirmationIsAsWideAsItsQuestion) {
  StartConsole();
  CentredCatalogue c{Named("Sun"), Named("Callisto I")};
  Keys("<Down><Enter>");
  EXPECT_THROW(DeleteBody(c.centreNode, c.list), NoKeyQueued);
  WritePicture("delete-confirmation");
  // 10 characters of name give an inner width of 46: frame columns 2 to 49.
  EXPECT_EQ(HeadlessRow(14).substr(1, 48), screen::Top(46));
  EXPECT_EQ(HeadlessRow(15).substr(1, 48), screen::Side("Are you sure you want to delete Callisto I? N", 46));
  EXPECT_EQ(HeadlessRow(16).substr(1, 48), screen::Bottom(46));
  EXPECT_TRUE(AttributesAre(15, 3, 34, 0x79));
  EXPECT_TRUE(AttributesAre(15, 35, 44, 0x71)) << "the name in blue";
  EXPECT_TRUE(AttributesAre(15, 45, 46, 0x79));
  EXPECT_TRUE(AttributesAre(15, 47, 47, 0x17)) << "the answer in the input colours";
  EXPECT_TRUE(AttributesAre(15, 48, 49, 0x79));
  EXPECT_EQ(HeadlessCursorColumn(), 47);
  EXPECT_EQ(HeadlessCursorRow(), 15);
  EXPECT_TRUE(HeadlessCursorShown());
  ReleaseAfterIdle(c);
}

TEST(DeleteBody, RemovesTheConfirmedBodyOnly) {
  struct Case {
    const char* what;
    int centre;        // index of the centre body before
    std::string keys;  // picker, then the answer
    Names names;       // afterwards
    std::string centreName;
  };
  const Case cases[] = {
      {"a body that is not the centre", 0, "<Down><Enter>y<Enter>", {"Sun", "Mars"}, "Sun"},
      {"the centre body, first", 0, "<Enter>Y<Enter>", {"Earth", "Mars"}, "Earth"},
      {"the centre body, in the middle", 1, "<Down><Enter>y<Enter>", {"Sun", "Mars"}, "Sun"},
      {"the last body", 0, "<End><Up><Enter>y<Enter>", {"Sun", "Earth"}, "Sun"},
      {"Enter alone keeps the body", 0, "<Down><Enter><Enter>", {"Sun", "Earth", "Mars"}, "Sun"},
      {"N keeps it", 0, "<Down><Enter>n<Enter>", {"Sun", "Earth", "Mars"}, "Sun"},
      {"Y then N keeps it", 0, "<Down><Enter>yn<Enter>", {"Sun", "Earth", "Mars"}, "Sun"},
      {"Esc beeps, then Y deletes", 0, "<Down><Enter><Esc>y<Enter>", {"Sun", "Mars"}, "Sun"},
      {"Esc in the picker", 0, "<Down><Esc>", {"Sun", "Earth", "Mars"}, "Sun"},
      {"EXIT in the picker", 0, "<End><Enter>", {"Sun", "Earth", "Mars"}, "Sun"},
      {"a letter on EXIT", 0, "<PgDn>q", {"Sun", "Earth", "Mars"}, "Sun"},
  };
  for (const Case& k : cases) {
    CentredCatalogue c{Named("Sun"), Named("Earth"), Named("Mars")};
    c.centreNode = c.Node(k.centre);
    ExpectScreenRestored(k.what, k.keys, [&] { DeleteBody(c.centreNode, c.list); });
    EXPECT_EQ(c.Names(), k.names) << k.what;
    EXPECT_TRUE(c.IsSound()) << k.what;
    ASSERT_NE(c.centreNode, nullptr) << k.what;
    EXPECT_EQ(c.centreNode->body->name, k.centreName) << k.what;
  }
}

TEST(DeleteBody, DeletingTheOnlyBodyLeavesNoCentre) {
  StartConsole();
  CentredCatalogue c{Named("Sun")};
  Keys("<Enter>y<Enter>");
  DeleteBody(c.centreNode, c.list);
  EXPECT_EQ(c.list, nullptr);
  EXPECT_EQ(c.centreNode, nullptr);
}

TEST(AddEditBody, PickerListsAddBodyBeforeExit) {
  StartConsole();
  CentredCatalogue empty{};
  EXPECT_THROW(AddEditBody(empty.centreNode, empty.list), NoKeyQueued);
  EXPECT_TRUE(
      RowsAre(8, {At(9, screen::Top(55)), At(9, screen::Side(screen::Centred("ADD/EDIT BODY", 55), 55)),
                  At(9, screen::Side(screen::Centred("Choose the body to be edited", 55), 55)),
                  At(9, screen::Side(screen::Centred("or choose 'ADD BODY'", 55), 55))}));
  EXPECT_TRUE(AttributesAre(9, 31, 43, 0x74));
  EXPECT_EQ(PickerRows(), (Names{"", "", "", "", "ADD BODY", "EXIT", "", "", ""}));
  ReleaseAfterIdle(empty);

  StartConsole();
  CentredCatalogue c{Named("Sun"), Named("Earth")};
  Keys("<Down>");
  EXPECT_THROW(AddEditBody(c.centreNode, c.list), NoKeyQueued);
  EXPECT_EQ(PickerRows(), (Names{"", "", "", "Sun", "Earth", "ADD BODY", "EXIT", "", ""}));
  ReleaseAfterIdle(c);
}

TEST(AddEditBody, AddingToAnEmptyCatalogueMakesTheCentre) {
  CentredCatalogue c{};
  ExpectScreenRestored("a new body", "<Enter>Moon<Enter><Esc>", [&] { AddEditBody(c.centreNode, c.list); });
  EXPECT_EQ(c.Names(), (Names{"Moon"}));
  EXPECT_TRUE(c.IsSound());
  ASSERT_EQ(c.centreNode, c.Node(0));
  ASSERT_NE(c.centreNode, nullptr);
  EXPECT_EQ(c.list, c.Node(0));
  // A new body starts enabled, in colour 1, with every real 0.
  const Body& moon = *c.centreNode->body;
  EXPECT_TRUE(moon.enabled);
  EXPECT_EQ(moon.colour, 1);
  for (double v : {moon.mass, moon.radius, moon.x, moon.y, moon.z, moon.vx, moon.vy, moon.vz})
    EXPECT_EQ(v, 0);
}

TEST(AddEditBody, NewBodyGoesLastWithTheFormsValues) {
  StartConsole();
  CentredCatalogue c{Named("Sun"), Named("Earth")};
  BodyNode* centre = c.centreNode;
  // End goes to EXIT; ADD BODY stands just above it.
  Keys("<End><Up><Enter>Luna 2<Enter><Down><Enter>" + Repeat("<Del>", 3) + "12<Enter><Esc>");
  AddEditBody(c.centreNode, c.list);
  EXPECT_EQ(c.Names(), (Names{"Sun", "Earth", "Luna 2"}));
  EXPECT_TRUE(c.IsSound());
  EXPECT_EQ(c.centreNode, centre);
  EXPECT_EQ(c.list, c.Node(2)) << "the handle rests on the new body";
  EXPECT_EQ(c.Node(2)->body->colour, 12);

  StartConsole();
  Keys("<End>");
  EXPECT_THROW(AddEditBody(c.centreNode, c.list), NoKeyQueued);
  EXPECT_EQ(PickerRows(), (Names{"Sun", "Earth", "Luna 2", "ADD BODY", "EXIT", "", "", "", ""}));
  ReleaseAfterIdle(c);
}

TEST(AddEditBody, EditingAnExistingBodyAddsNothing) {
  StartConsole();
  CentredCatalogue c{Named("Sun"), Named("Earth")};
  Keys("<Down><Enter><Down><Down><Enter>" + Repeat("<Del>", 25) + "6E24<Enter><Esc>");
  AddEditBody(c.centreNode, c.list);
  EXPECT_EQ(c.Names(), (Names{"Sun", "Earth"}));
  EXPECT_TRUE(c.IsSound());
  EXPECT_EQ(c.Node(1)->body->mass, 6E24);
  EXPECT_EQ(c.centreNode, c.Node(0));
}

TEST(AddEditBody, CancellingLeavesTheCatalogue) {
  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {
      {"Esc in the picker", "<Esc>"},
      {"EXIT", "<End><Enter>"},
      {"a letter on EXIT", "<PgDn>x"},
      {"an empty name", "<End><Up><Enter><Enter>"},
      {"a name of blanks", "<End><Up><Enter>   <Enter>"},
  };
  for (const Case& k : cases) {
    for (bool empty : {false, true}) {
      CentredCatalogue c{Named("Sun"), Named("Earth")};
      if (empty) {
        ReleaseList(c.list);
        c.centreNode = nullptr;
      }
      ExpectScreenRestored(k.what, k.keys, [&] { AddEditBody(c.centreNode, c.list); });
      EXPECT_EQ(c.Names(), empty ? Names{} : (Names{"Sun", "Earth"})) << k.what;
      EXPECT_TRUE(c.IsSound()) << k.what;
    }
  }
}

TEST(AddEditBody, NameOfTwentyCharactersIsNameAndLabel) {
  StartConsole();
  CentredCatalogue c{Named("Sun")};
  Keys("<End><Up><Enter>Comet Shoemaker-Levy 9<Enter><Esc>");
  AddEditBody(c.centreNode, c.list);
  EXPECT_EQ(c.Names(), (Names{"Sun", "Comet Shoemaker-Lev9"}));
  EXPECT_TRUE(c.IsSound());
}

}  // namespace
