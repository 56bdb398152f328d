// Picking the backend at start-up: the window when a graphical display is there
// and the window opens, else the terminal when the process has one.
#pragma once

// False when neither could be had; the caller tells the user and ends.
bool OpenPlatform();
// Gives the terminal or the window back and prints what was held back from
// standard error while the screen was taken.
void ClosePlatform();
