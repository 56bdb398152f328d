// The title the window and the terminal show above the console.
#pragma once
#include <string>
#include <string_view>

// The program's name; after it a notice when one is given, else what the
// program is busy with (SetTitleActivity: a long load or save), else in
// graphics mode the speed that Ctrl+F11 and Ctrl+F12 change, so the user sees
// what those keys did, and whether the run is paused.
std::string TitleText(std::string_view notice = {});
