// A guard against one harmless X error that Xlib would otherwise make fatal.
#pragma once

// Call before SDL's video starts: when libX11 can be loaded, its error
// handler passes every X error on as before except a BadWindow from
// X_SendEvent, which SDL's wake-up message to a window already destroyed
// causes at the program's end.
void GuardAgainstLateWakeUpErrors();
