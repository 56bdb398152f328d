// Part of graphics.h: texts drawn with OutTextXY that still stand on the
// screen, for a backend that shows graphics-mode words as characters.
#include <algorithm>
#include <cstddef>

#include "graphics_state.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

// Enough for every label of a run and the panel; the oldest goes first.
constexpr size_t MaxDrawnTexts = 256;

std::vector<DrawnText> texts;

PixelRect BoxOf(const DrawnText& t) {
  return {t.x, t.y, int64_t(t.x) + int64_t(t.text.size()) * 8 - 1, int64_t(t.y) + 7};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Only a backend that shows the words asks for the list; for any other it
// stays empty, and a backend put in place later starts with no stale texts.
bool Recording() {
  const Backend* backend = CurrentBackend();
  if (backend && backend->WantsDrawnTexts()) return true;
  texts.clear();
  return false;
}

int ToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void RetireTextsOver(const PixelRect& box) {
  if (!Recording()) return;
  std::erase_if(texts, [&](const DrawnText& t) { return Overlap(BoxOf(t), box); });
}

void NoteText(int64_t x, int64_t y, std::string_view text, uint8_t colour, const PixelRect& clip) {
  if (!Recording()) return;
  const int ix = ToInt(x), iy = ToInt(y);
  if (colour == 0) {
    // The program wipes a label by drawing it again in black.
    std::erase_if(texts, [&](const DrawnText& t) { return t.x == ix && t.y == iy && t.text == text; });
    return;
  }
  std::erase_if(texts, [&](const DrawnText& t) { return t.x == ix && t.y == iy; });
  DrawnText entry;
  entry.x = ix;
  entry.y = iy;
  entry.colour = colour;
  entry.text = std::string(text);
  // Nothing of a text wholly outside the clip rectangle was drawn.
  if (text.empty() || !Overlap(BoxOf(entry), clip)) return;
  entry.clipLeft = ToInt(clip.left);
  entry.clipTop = ToInt(clip.top);
  entry.clipRight = ToInt(clip.right);
  entry.clipBottom = ToInt(clip.bottom);
  if (texts.size() == MaxDrawnTexts) texts.erase(texts.begin());
  texts.push_back(std::move(entry));
}

void ClearDrawnTexts() { texts.clear(); }

const std::vector<DrawnText>& DrawnTexts() { return texts; }
