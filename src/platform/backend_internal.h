// What the core's polls and waits share: presenting and termination. Only the
// platform's own files include this.
#pragma once

// When a backend asked for the end (RequestTermination): the program's tidy
// ending if one is set, else the backend is shut down and the process exits 0.
void ActOnTermination();
// The same ending, unconditionally.
[[noreturn]] void EndProgram();

// Present the screen if it changed since the last present.
void PresentNow();
// Present if it changed and a frame is due by the backend's present rate.
void PresentIfDue();
