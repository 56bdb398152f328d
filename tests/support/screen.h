// Helpers for screen tests: the headless page as text, so a test reads like
// the screen it expects.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"

// Row r (1-based) of the headless screen with trailing blanks cut.
std::string TrimmedRow(int row);

// Compares rows first..first+expected.size()-1 with the expected texts (trailing
// blanks ignored) and reports every row that differs.
::testing::AssertionResult RowsAre(int first, const std::vector<std::string>& expected);

// The screen as a picture for a person to look at, as CORVALEN_PICTURE_DIR/name.png;
// written only when that variable names a folder, so a plain test run leaves no
// files behind and two runs never share one.
void WritePicture(const std::string& name);

// The attribute of every cell of columns first..last of a row is `attribute`.
::testing::AssertionResult AttributesAre(int row, int firstColumn, int lastColumn, uint8_t attribute);
