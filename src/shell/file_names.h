// The body file names the user gives, typed at the prompt or passed on the
// command line, as the file system is to be asked for them.
#pragma once
#include <string>
#include <string_view>

// "~/" at the start stands for the user's home folder, as in a shell: HOME, or
// the password database's entry when HOME is unset or empty. Any other name,
// and one whose home cannot be found, is given back as it is.
std::string ExpandHome(std::string_view fileName);
