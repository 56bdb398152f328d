// What goes to the terminal, in order, in pieces the terminal takes without
// the program waiting for it: a frame too large for the terminal's buffer
// (a huge screen, a slow link) goes out over several waits, and one not yet
// written can be dropped when the screen it was made for is gone.
#pragma once
#include <string>

enum class OutputKind {
  Control,  // titles, bells, mode changes: always written whole
  Cells,    // a frame of character cells: cut only before an escape sequence
  Image,    // a frame of pixels: cut anywhere, then its closing written
};

// Queues the bytes (`closing`: what ends an Image piece cut short) and writes
// what the terminal takes at once.
void QueueOutput(std::string bytes, OutputKind kind, std::string closing = {});
// Writes what the terminal takes now, without waiting; true when nothing is left.
bool FlushOutput();
bool OutputPending();
// Whether a frame (Cells or Image) is still being written.
bool FramePending();
// Drops the frames not yet written; one begun is ended at once (cells at
// their next sequence, an image with its closing).
void DropUnwrittenFrames();
// Writes everything, waiting for the terminal as long as it takes.
void FinishOutput();
// Forgets everything queued (the terminal went away).
void ForgetOutput();

// The size of the terminal's text area in pixels, when the terminal tells it
// (TIOCGWINSZ); false when not.
bool TerminalPixelSize(int& width, int& height);
