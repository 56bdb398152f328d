// The one table of keys, as --help prints it and as the manual page gets it.
#include "shell/key_help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KeyHelpTest, HelpKeepsEveryWordWithinEightyColumns) {
  const std::vector<std::string> lines = Lines(KeysForHelp());
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  // Read back: a group's line, then each key's lines, its text continued on
  // lines that start in the text's column.
  size_t at = 0;
  for (const KeyHelpGroup& group : KeyHelpGroups) {
    ASSERT_LT(at, lines.size());
    std::string heading = " ";
    heading.append(group.where).append(":");
    EXPECT_EQ(lines[at++], heading);
    for (const KeyHelp& key : group.keys) {
      ASSERT_LT(at, lines.size());
      const size_t gap = lines[at].find("  ", 2);
      EXPECT_EQ(lines[at].substr(2, gap == std::string::npos ? std::string::npos : gap - 2), key.keys);
      if (gap == std::string::npos) ++at;  // the keys stood alone, too long for their column
      std::string text;
      text = lines[at++].substr(22);
      while (at < lines.size() && lines[at].starts_with(std::string(22, ' '))) {
        text.push_back(' ');
        text.append(lines[at++], 22);
      }
      EXPECT_EQ(text, key.what);
    }
  }
  EXPECT_EQ(at, lines.size());
}

TEST(KeyHelpTest, ManualGetsEveryKeyAsRoffWithDashesAsTyped) {
  const std::vector<std::string> lines = Lines(KeysForManual());
  size_t tagged = 0, keys = 0;
  for (const KeyHelpGroup& group : KeyHelpGroups) keys += group.keys.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Only the macros begin with a dot; a text that did would be read as one.
    if (line.starts_with(".")) {
      EXPECT_TRUE(line == ".TP" || line.starts_with(".SS ") || line.starts_with(".B ")) << line;
    }
    EXPECT_FALSE(line.starts_with("'")) << line;
    for (size_t dash = line.find('-'); dash != std::string::npos; dash = line.find('-', dash + 1))
      EXPECT_TRUE(dash > 0 && line[dash - 1] == '\\') << "a bare hyphen in: " << line;
    if (line == ".TP") {
      ++tagged;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_TRUE(lines[i + 1].starts_with(".B ")) << lines[i + 1];
    }
  }
  EXPECT_EQ(tagged, keys);
}

}  // namespace
