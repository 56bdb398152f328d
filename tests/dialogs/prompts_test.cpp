#include "dialogs/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_screen.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/console_state.h"
#include "support/screen.h"

namespace {

using screen::At;
using screen::Bottom;
using screen::Centred;
using screen::Side;

// Down `times` on the unit menu, then Enter.
void ChooseUnit(int unit) {
  for (int i = 1; i < unit; ++i) HeadlessExtendedKey(ScanDown);
  HeadlessKey(KeyEnter);
}

void TypeLine(const std::string& text) {
  HeadlessType(text);
  HeadlessKey(KeyEnter);
}

TEST(EnterTimeStep, UnitAndNumberGiveDt) {
  struct Case {
    int unit;
    std::string number;
    double dt;
  };
  // clang-format off
  const Case cases[] = {
      {3, "1.5", 5400},          {5, "2", 63115200},     {1, "0", 0},
      {2, "-2", -120},           {4, "1e2", 8640000},    {1, " 8.64000000000000E+0004", 86400},
      {4, "+.5", 43200},
  };
  // clang-format on
  for (const Case& c : cases) {
    StartConsole();
    ChooseUnit(c.unit);
    TypeLine(c.number);
    double dt = 86400;
    EnterTimeStep(dt);
    EXPECT_EQ(dt, c.dt) << "unit " << c.unit << ", number \"" << c.number << "\"";
    EXPECT_EQ(HeadlessBeepCount(), 0u) << c.number;
  }
}

TEST(EnterTimeStep, UnitMenuScreen) {
  StartConsole();
  double dt = 86400;
  EXPECT_THROW(EnterTimeStep(dt), NoKeyQueued);
  WritePicture("time-step-dialog");
  const size_t w = 45;
  // clang-format off
  EXPECT_TRUE(RowsAre(8, {
      At(16, screen::Top(w)),
      At(16, Side(Centred("Entry of dt", w), w)),
      At(16, Side(Centred("Enter the amount of time", w), w)),
      At(16, Side(Centred("performed on each iteration", w), w)),
      At(16, Side("", w)),
      At(16, Side("             Enter dt in seconds", w)),
      At(16, Side("             Enter dt in minutes", w)),
      At(16, Side("             Enter dt in hours", w)),
      At(16, Side("             Enter dt in days", w)),
      At(16, Side("             Enter dt in years", w)),
      At(16, Side("", w)),
      At(16, Side(Centred("Select option with arrow keys or mouse and", w), w)),
      At(16, Side(Centred("then hit enter or press mouse button.", w), w)),
      At(16, Bottom(w)),
  }));
  // clang-format on
  EXPECT_TRUE(AttributesAre(8, 16, 62, 0x79)) << "frame";
  EXPECT_TRUE(AttributesAre(9, 34, 44, 0x74)) << "title in red";
  EXPECT_TRUE(AttributesAre(10, 27, 50, 0x71)) << "explanation in blue";
  // The first item highlighted; the others lose the bright bit (light blue
  // shows as blue) once the highlight has been drawn.
  EXPECT_TRUE(AttributesAre(13, 30, 48, 0x17));
  EXPECT_TRUE(AttributesAre(14, 30, 48, 0x71));
  EXPECT_TRUE(AttributesAre(19, 18, 59, 0x79)) << "hint";
  EXPECT_FALSE(HeadlessCursorShown());
}

TEST(EnterTimeStep, NumberFieldFollowsTheUnitName) {
  StartConsole();
  ChooseUnit(3);
  double dt = 86400;
  EXPECT_THROW(EnterTimeStep(dt), NoKeyQueued);
  // clang-format off
  EXPECT_TRUE(RowsAre(9, {
      At(4, screen::Top(60)),
      At(4, Side("Enter dt in hours: ", 60)),
      At(4, Bottom(60)),
  }));
  // clang-format on
  EXPECT_TRUE(AttributesAre(10, 5, 23, 0x79));
  EXPECT_TRUE(AttributesAre(10, 24, 43, 0x17)) << "a 20-column field in the input colours";
  EXPECT_TRUE(AttributesAre(10, 44, 64, 0x79));
  EXPECT_EQ(HeadlessCursorColumn(), 24);
  EXPECT_EQ(HeadlessCursorRow(), 10);
  EXPECT_TRUE(HeadlessCursorShown());
}

TEST(EnterTimeStep, LeavingWithoutANumberRestoresEverything) {
  struct Case {
    const char* what;
    void (*keys)();
  };
  // clang-format off
  const Case cases[] = {
      {"Esc on the unit menu", [] { HeadlessKey(KeyEsc); }},
      {"empty number", [] { ChooseUnit(2); HeadlessKey(KeyEnter); }},
      {"bad number, then empty", [] { ChooseUnit(2); TypeLine("1..5"); HeadlessKey(KeyEnter); }},
      {"blanks only", [] { ChooseUnit(4); TypeLine("   "); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    double dt = 86400;
    ExpectScreenRestored(
        c.what, c.keys, [&] { EnterTimeStep(dt); }, true);
    EXPECT_EQ(dt, 86400) << c.what;
    EXPECT_EQ(SnapshotTop, nullptr) << c.what;
  }
}

TEST(EnterTimeStep, BadNumberIsOfferedAgainEmpty) {
  StartConsole();
  ChooseUnit(1);
  TypeLine("1..5");
  double dt = 86400;
  EXPECT_THROW(EnterTimeStep(dt), NoKeyQueued);
  EXPECT_EQ(TrimmedRow(10), At(4, Side("Enter dt in seconds:", 60)));
  EXPECT_TRUE(AttributesAre(10, 26, 45, 0x17));
  EXPECT_EQ(HeadlessCursorColumn(), 26);
  EXPECT_EQ(HeadlessBeepCount(), 0u) << "nothing beyond the field's own beeps";
  EXPECT_EQ(dt, 86400);
}

TEST(EnterTimeStep, BadNumbersUntilAGoodOne) {
  struct Case {
    int unit;
    std::vector<std::string> entries;  // the last one converts
    double dt;
  };
  const Case cases[] = {
      {3, {"1..5", "1.5"}, 5400},
      {1, {"E", "+", "1 2", "7"}, 7},
      {4, {"1E", "2E+", "3"}, 259200},
      // 1E308 years is no finite number of seconds.
      {5, {"1E308", "1"}, 31557600},
  };
  for (const Case& c : cases) {
    StartConsole();
    ChooseUnit(c.unit);
    for (const std::string& entry : c.entries) TypeLine(entry);
    double dt = 86400;
    EnterTimeStep(dt);
    EXPECT_EQ(dt, c.dt) << c.entries.front();
    EXPECT_EQ(HeadlessScriptLeft(), 0u) << c.entries.front();
  }
}

TEST(EnterFileName, ReturnsWhatWasTypedWithoutTrailingBlanks) {
  const std::string longName = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHI";  // 45
  struct Case {
    std::string typed, name;
  };
  const Case cases[] = {
      {"SOLAR.CVN", "SOLAR.CVN"},
      {"", ""},
      {"     ", ""},
      {"  my bodies.cvn  ", "  my bodies.cvn"},
      {"../data/Outer~1.CVN", "../data/Outer~1.CVN"},
      // A full field takes further characters in its last place.
      {longName, longName.substr(0, 38) + longName.back()},
  };
  for (const Case& c : cases) {
    std::string name = "previous.cvn";
    ExpectScreenRestored(
        c.typed, [&] { TypeLine(c.typed); }, [&] { EnterFileName(name); });
    EXPECT_EQ(name, c.name) << c.typed;
    EXPECT_LE(name.size(), FileNameCapacity);
  }
}

TEST(EnterFileName, PromptScreen) {
  StartConsole();
  HeadlessType("OUT");
  std::string name;
  EXPECT_THROW(EnterFileName(name), NoKeyQueued);
  // clang-format off
  EXPECT_TRUE(RowsAre(11, {
      At(4, screen::Top(60)),
      At(4, Side("Enter file name: OUT", 60)),
      At(4, Bottom(60)),
  }));
  // clang-format on
  EXPECT_TRUE(AttributesAre(10, 5, 21, 0x07)) << "nothing above the frame";
  EXPECT_TRUE(AttributesAre(12, 5, 21, 0x74)) << "the label in red";
  EXPECT_TRUE(AttributesAre(12, 22, 60, 0x17)) << "a 39-column field";
  EXPECT_TRUE(AttributesAre(12, 61, 64, 0x79));
  EXPECT_EQ(HeadlessCursorColumn(), 25);
  EXPECT_EQ(HeadlessCursorRow(), 12);
  EXPECT_TRUE(HeadlessCursorShown());
}

TEST(EnterFileName, EscBeepsAndTheEntryGoesOn) {
  StartConsole();
  HeadlessKey(KeyEsc);
  TypeLine("A.CVN");
  std::string name;
  EnterFileName(name);
  EXPECT_EQ(name, "A.CVN");
  EXPECT_EQ(HeadlessBeepCount(), 1u);
}

TEST(EnterBodyName, ReturnsAtMostTwentyCharacters) {
  struct Case {
    std::string typed, name;
  };
  const Case cases[] = {
      {"Moon", "Moon"},
      {"", ""},
      {"    ", ""},
      {" Halley's Comet ", " Halley's Comet"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrsz"},
  };
  for (const Case& c : cases) {
    std::string name = "previous";
    ExpectScreenRestored(
        c.typed, [&] { TypeLine(c.typed); }, [&] { EnterBodyName(name); });
    EXPECT_EQ(name, c.name) << c.typed;
  }
}

TEST(EnterBodyName, PromptScreen) {
  StartConsole();
  std::string name;
  EXPECT_THROW(EnterBodyName(name), NoKeyQueued);
  EXPECT_EQ(TrimmedRow(12), At(4, Side("Enter body name:", 60)));
  EXPECT_TRUE(AttributesAre(12, 5, 21, 0x79)) << "the label in the window's own colour";
  EXPECT_TRUE(AttributesAre(12, 22, 41, 0x17)) << "a 20-column field";
  EXPECT_TRUE(AttributesAre(12, 42, 64, 0x79));
  EXPECT_EQ(HeadlessCursorColumn(), 22);
  EXPECT_TRUE(HeadlessCursorShown());
}

}  // namespace
