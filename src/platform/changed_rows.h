// What changed from one picture to the next, both kept row by row: each row's
// first and last changed pixel, and the rectangle the changed rows span. The
// backends that send only what changed (the window, the page, the terminal's
// images) all find it so.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The pixels [first, end) of a row that changed; empty when none did.
struct ChangedColumns {
  int first = 0, end = 0;
  bool Empty() const { return first >= end; }
};

// Where a row of `width` pixels, `PixelBytes` bytes each, differs between
// `now` and `before`. Most rows of a frame are as they were: each is compared
// whole first.
template <size_t PixelBytes>
ChangedColumns ChangedColumnsOfRow(const uint8_t* now, const uint8_t* before, int width) {
  if (width <= 0 || std::memcmp(now, before, size_t(width) * PixelBytes) == 0) return {};
  auto same = [&](int x) {
    return std::memcmp(now + size_t(x) * PixelBytes, before + size_t(x) * PixelBytes, PixelBytes) == 0;
  };
  int first = 0, end = width;
  while (same(first)) ++first;
  while (same(end - 1)) --end;
  return {first, end};
}

// The rectangle of the changes found so far, rows [firstRow, endRow) and
// columns [firstColumn, endColumn), grown as changed rows are added from the
// top down.
struct ChangedArea {
  int firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
  bool Empty() const { return endRow == 0; }
  ChangedColumns Columns() const { return {firstColumn, endColumn}; }
  // Rows [fromRow, toRow), all changed in the same columns.
  void Add(int fromRow, int toRow, ChangedColumns columns) {
    if (Empty()) firstRow = fromRow, firstColumn = columns.first, endColumn = columns.end;
    endRow = toRow;
    firstColumn = std::min(firstColumn, columns.first);
    endColumn = std::max(endColumn, columns.end);
  }
  void Add(int row, ChangedColumns columns) { Add(row, row + 1, columns); }
};
