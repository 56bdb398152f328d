#include "textui/screen_stack.h"

#include <cstring>

#include "textui/text_windows.h"

ScreenSnapshot* SnapshotTop = nullptr;

void PushScreen() {
  auto* snapshot = new ScreenSnapshot;
  snapshot->previous = SnapshotTop;
  SnapshotTop = snapshot;
  std::memcpy(snapshot->page, VideoPage, TextPageBytes);
  snapshot->savedCursorVisible = CursorVisible;
  snapshot->cursorColumn = uint8_t(WhereX());
  snapshot->cursorRow = uint8_t(WhereY());
  snapshot->windowTopLeft = WindowTopLeft();
  snapshot->windowBottomRight = WindowBottomRight();
  snapshot->attribute = TextAttribute();
}

void PopScreen() {
  ScreenSnapshot* snapshot = SnapshotTop;
  if (snapshot == nullptr) return;  // nothing saved: nothing to put back
  std::memcpy(VideoPage, snapshot->page, TextPageBytes);
  SetCursorVisible(snapshot->savedCursorVisible);
  // The window goes back first: the cursor position is relative to it.
  SetWindowCorners(snapshot->windowTopLeft, snapshot->windowBottomRight);
  GotoXY(snapshot->cursorColumn, snapshot->cursorRow);
  SetTextAttribute(snapshot->attribute);
  SnapshotTop = snapshot->previous;
  delete snapshot;
}

namespace {

// One frame line: the corner, `width` horizontal lines, the other corner.
void WriteFrameLine(uint8_t leftCorner, uint8_t width, uint8_t rightCorner) {
  WriteChar(leftCorner);
  for (int i = 0; i < width; ++i) WriteChar(196);
  WriteChar(rightCorner);
}

}  // namespace

void DrawFrame(uint8_t width, uint8_t height) {
  GotoXY(1, 1);
  WriteFrameLine(218, width, 191);
  for (int i = 1; i <= height; ++i) {
    GotoXY(1, i + 1);
    WriteChar(179);
    GotoXY(width + 2, i + 1);
    WriteChar(179);
  }
  GotoXY(1, height + 2);
  WriteFrameLine(192, width, 217);
}

void OpenFramedWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t textColour,
                      uint8_t backColour, uint8_t frameColour) {
  PushScreen();
  if (MonoDisplay) {
    textColour = LightGrey;
    backColour = Black;
    frameColour = LightGrey;
  }
  SetTextColour(textColour);
  SetTextBackground(backColour);
  int right = left + width - 1;
  int bottom = top + height - 1;
  SetTextWindow(left - 1, top - 1, right + 1, bottom + 1);
  SetCursorVisible(false);
  ClearWindow();
  // One row taller than the frame: writing the bottom-right corner moves the
  // cursor past the last column, which must not scroll the box.
  SetTextWindow(left - 1, top - 1, right + 1, bottom + 2);
  SetTextColour(frameColour);
  DrawFrame(width, height);
  SetTextWindow(left, top, right, bottom);
  GotoXY(1, 1);
  SetTextColour(textColour);
}

void CloseFramedWindow() { PopScreen(); }
