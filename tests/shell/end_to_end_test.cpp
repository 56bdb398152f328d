// The whole program from start to "Quit", through every command of the main
// menu, on the headless console. After each command the title screen must be
// back exactly as it was, apart from the time step it shows and the item the
// highlight stands on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/number_text.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/main_menu.h"
#include "support/keys.h"
#include "support/scratch_folder.h"
#include "support/screen.h"
#include "textui/screen_stack.h"
#include "textui/text_windows.h"

namespace {

namespace fs = std::filesystem;

std::string Record(const std::string& name, uint8_t colour, std::vector<double> reals) {
  static const char* const comments[8] = {" ; mass",       " ; radius",     " ; x position", " ; y position",
                                          " ; z position", " ; x velocity", " ; y velocity", " ; z velocity"};
  std::string text = name + "\r\n1 ; enabled\r\n" + std::to_string(colour) + " ; color\r\n";
  for (int i = 0; i < 8; ++i) text += RealToText(reals[i], 23) + comments[i] + "\r\n";
  return text;
}

std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The program runs in a folder of its own, with a default catalogue of two bodies.
class EndToEnd : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    if (HasFatalFailure()) return;
    std::ofstream(dir / "SOLAR.CVN", std::ios::binary)
        << Record("Sun", 14, {1.989e30, 6.96e8, 0, 0, 0, 0, 0, 0})
        << Record("Earth", 9, {5.9736e24, 6.378e6, 1.496e11, 0, 0, 0, 29780, 0});
  }

  // Everything on the console but the row that shows the time step.
  struct Title {
    std::vector<std::string> rows;
    std::vector<uint8_t> attributes;
    uint16_t topLeft, bottomRight;
    int column, row;
    uint8_t attribute;
    bool cursorShown;
    bool operator==(const Title&) const = default;
  };
  // Names what differs, so a failure shows which row or which console setting.
  static ::testing::AssertionResult Same(const Title& got, const Title& want) {
    if (got == want) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (size_t i = 0; i < want.rows.size(); ++i) {
      const int row = int(i) + (i >= 8 ? 2 : 1);
      if (got.rows[i] != want.rows[i])
        failure << "\n  row " << row << ": \"" << got.rows[i] << "\"\n   want: \"" << want.rows[i] << "\"";
      for (size_t c = 0; c < 80; ++c)
        if (got.attributes[i * 80 + c] != want.attributes[i * 80 + c]) {
          failure << "\n  row " << row << " column " << c + 1 << ": attribute "
                  << int(got.attributes[i * 80 + c]) << ", want " << int(want.attributes[i * 80 + c]);
          break;
        }
    }
    if (got.topLeft != want.topLeft || got.bottomRight != want.bottomRight) failure << "\n  text window";
    if (got.column != want.column || got.row != want.row) failure << "\n  cursor position";
    if (got.attribute != want.attribute) failure << "\n  attribute";
    if (got.cursorShown != want.cursorShown) failure << "\n  cursor shown";
    return failure;
  }
  static Title TitleNow() {
    Title t{{},       {},       WindowTopLeft(), WindowBottomRight(),
            WhereX(), WhereY(), TextAttribute(), HeadlessCursorShown()};
    for (int row = 1; row <= 25; ++row) {
      if (row == 9) continue;
      t.rows.push_back(HeadlessRow(row));
      for (int column = 1; column <= 80; ++column) t.attributes.push_back(HeadlessAttribute(column, row));
    }
    return t;
  }

  // The title screen as it stands when the menu waits for a key with the
  // highlight moved to `choice` and nothing else done.
  static Title FreshTitle(int choice) {
    HeadlessStart();
    InitTextWindows();
    for (int i = 1; i < choice; ++i) Keys("<Down>");
    EXPECT_THROW(RunMainMenu(), NoKeyQueued);
    return TitleNow();
  }
};

TEST_F(EndToEnd, EveryCommandReturnsToTheTitleScreen) {
  struct Command {
    const char* what;
    std::string keys;  // from the menu with the highlight on the previous command
    int choice;        // where the highlight stands afterwards
    double dt;         // the time step shown afterwards
  };
  const std::string del25 =
      "<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>"
      "<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>";
  // clang-format off
  const std::vector<Command> commands = {
      {"Simulate", "<Enter>", 1, 86400},  // Esc ends it, scripted separately below
      {"Enter dt", "<Down><Enter><Down><Down><Enter>1.5<Enter>", 2, 5400},
      {"Add/Edit Body: a new body",
       "<Down><Enter><End><Up><Enter>Moon<Enter><Down><Down><Enter>" + del25 +
           "7.35E22<Enter><Esc>",
       3, 5400},
      {"Delete Body: the Earth", "<Down><Enter><Down><Enter>y<Enter>", 4, 5400},
      {"Display Data: both pages", "<Down><Enter>  ", 5, 5400},
      {"Load Bodies: a missing file, reported", "<Down><Enter>MISSING.CVN<Enter> ", 6, 5400},
      {"Save Bodies", "<Down><Enter>SAVED.CVN<Enter>", 7, 5400},
      {"Load Bodies: the saved file", "<Up><Enter>SAVED.CVN<Enter>", 6, 5400},
      {"Esc in the menu", "<Esc>", 6, 5400},
  };
  // clang-format on

  // Each pass replays the commands before it and stops where the menu waits.
  for (size_t done = 0; done <= commands.size(); ++done) {
    const int choice = done == 0 ? 1 : commands[done - 1].choice;
    const double dt = done == 0 ? 86400 : commands[done - 1].dt;
    const Title expected = FreshTitle(choice);

    HeadlessStart();
    InitTextWindows();
    for (size_t i = 0; i < done; ++i) {
      Keys(commands[i].keys);
      // The simulation polls the keyboard once per iteration: it runs a while first.
      if (i == 0) HeadlessKey(KeyEsc, 200);
    }
    const std::string what = done == 0 ? "start-up" : commands[done - 1].what;
    EXPECT_THROW(RunMainMenu(), NoKeyQueued) << what;
    EXPECT_TRUE(Same(TitleNow(), expected)) << "after " << what;
    EXPECT_EQ(TrimmedRow(9), "                        Current dt: " + RealToText(dt, 23) + " s")
        << "after " << what;
    EXPECT_EQ(SnapshotTop, nullptr) << "after " << what;
    EXPECT_FALSE(HeadlessCursorShown()) << "after " << what;
  }

  // The saved catalogue: the Sun as the simulation left it, the Earth gone,
  // the Moon added with the mass typed into the form.
  const std::vector<std::string> saved = FileLines(dir / "SAVED.CVN");
  ASSERT_EQ(saved.size(), 22u);
  EXPECT_EQ(saved[0], "Sun");
  EXPECT_EQ(saved[11], "Moon");
  EXPECT_EQ(saved[12], "1 ; enabled");
  EXPECT_EQ(saved[13], "1 ; color");
  EXPECT_EQ(saved[14], " 7.35000000000000E+0022 ; mass");
  EXPECT_NE(saved[8], " 0.00000000000000E+0000 ; x velocity")
      << "the Sun moved under the Earth's pull while the simulation ran";

  // And on to "Quit".
  HeadlessStart();
  InitTextWindows();
  for (const Command& command : commands) {
    Keys(command.keys);
    if (&command == &commands.front()) HeadlessKey(KeyEsc, 200);
  }
  Keys("<Down><Down><Enter>");
  RunMainMenu();
  EXPECT_TRUE(RowsAre(1, {"Program terminated.", "End of line.", ""}));
  EXPECT_EQ(HeadlessScriptLeft(), 0u);
}

TEST_F(EndToEnd, BrokenDefaultFileIsToldBeforeTheMenuTakesKeys) {
  std::ofstream(dir / "SOLAR.CVN", std::ios::binary)
      << "Sun\r\n1 ; enabled\r\n14 ; color\r\nheavy ; mass\r\n";
  FreshTitle(1);  // no key yet: the report waits over the title
  EXPECT_NE(TrimmedRow(10).find("The file is broken at line 4, at:"), std::string::npos);
  EXPECT_NE(TrimmedRow(11).find("\"heavy\""), std::string::npos);

  HeadlessStart();
  InitTextWindows();
  Keys(" ");
  EXPECT_THROW(RunMainMenu(), NoKeyQueued);
  const Title afterReport = TitleNow();
  // Without a default file the title screen appears with nothing told.
  fs::remove(dir / "SOLAR.CVN");
  EXPECT_TRUE(Same(afterReport, FreshTitle(1)));
}

}  // namespace
