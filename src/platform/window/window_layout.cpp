#include "platform/window/window_layout.h"

#include <algorithm>

PicturePoint WindowPointOnPicture(int pointX, int pointY, int pointWidth, int pointHeight, int outputWidth,
                                  int outputHeight) {
  PicturePoint point;
  point.fit = FitPicture(outputWidth, outputHeight);
  if (pointWidth <= 0 || pointHeight <= 0) return point;
  if (pointX < 0 || pointY < 0 || pointX >= pointWidth || pointY >= pointHeight) return point;
  // The output pixel under the point, then its place on the picture.
  point.x = int64_t(pointX) * outputWidth / pointWidth - point.fit.x;
  point.y = int64_t(pointY) * outputHeight / pointHeight - point.fit.y;
  return point;
}

namespace {

constexpr int GlyphWidth = 8, GlyphHeight = 16, MaxMarginScale = 3;

// The parts of the line, each wrapped to at most `columns` characters.
std::vector<std::string> WrapParts(std::string_view line, size_t columns) {
  std::vector<std::string> lines;
  while (!line.empty()) {
    const size_t end = line.find(" - ");
    std::string_view part = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 3);
    std::string current;
    while (!part.empty()) {
      const size_t space = part.find(' ');
      const std::string_view word = part.substr(0, space);
      part = space == std::string_view::npos ? std::string_view() : part.substr(space + 1);
      if (!current.empty() && current.size() + 1 + word.size() <= columns) {
        current += ' ';
        current += word;
        continue;
      }
      if (!current.empty()) lines.push_back(current);
      current = std::string(word.substr(0, columns));
    }
    if (!current.empty()) lines.push_back(current);
  }
  return lines;
}

size_t LongestPart(std::string_view line) {
  size_t longest = 0;
  for (size_t from = 0; from <= line.size();) {
    const size_t end = std::min(line.find(" - ", from), line.size());
    longest = std::max(longest, end - from);
    from = end + 3;
  }
  return longest;
}

}  // namespace

MarginText LayOutMargin(std::string_view line, int marginWidth, int marginHeight) {
  MarginText text;
  for (int scale = MaxMarginScale; scale >= 1; --scale) {
    // A glyph's width kept free beside the picture and the screen's edge.
    const int columns = marginWidth / (GlyphWidth * scale) - 1;
    if (columns < 1) continue;
    if (scale > 1 && LongestPart(line) > size_t(columns)) continue;
    text.lines = WrapParts(line, size_t(columns));
    const int rowsFree = marginHeight / (GlyphHeight * scale) - 1;
    if (scale > 1 && int(text.lines.size()) > rowsFree) continue;
    if (int(text.lines.size()) > rowsFree) text.lines.resize(size_t(std::max(rowsFree, 0)));
    text.scale = text.lines.empty() ? 0 : scale;
    return text;
  }
  return {};
}
