#pragma once
// The flood fill: recolouring the 4-connected region of one palette index around a pixel.
#include <cstdint>
#include <vector>

#include "base/Rect.h"
#include "shp/Canvas.h"

// Rows Top <= y < Bottom of column X, as the one rectangle counts them.
struct TColumnSpan {
  int32_t X = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;  // one past the last row
};

// What one fill changed: every pixel of its spans, each span written once, and the box that
// holds them. No spans and an empty box when nothing changed.
struct TFilledRegion {
  std::vector<TColumnSpan> Spans;
  TRect Box;
  bool IsEmpty() const { return Spans.empty(); }
};

// Writes `fill` over every pixel 4-connected to (x, y) through pixels holding the index that
// (x, y) holds (diagonal contact does not connect), and returns the spans it wrote. Nothing
// changes when (x, y) lies outside the canvas or already holds `fill`.
//
// The canvas keeps each column together, so the walk goes a column run at a time: it takes a
// pending pixel, grows it up and down into the longest run of the region's index, writes the run
// in one go, and notes one pending pixel for each run of that index beside it in the two
// neighbouring columns. Pending pixels live in a list, not in nested calls, so the largest
// frame cannot exhaust the call stack, and every pixel is written once.
//
// When memory runs out part-way, every pixel written so far gets its index back before the
// failure goes on to the caller: a fill happens wholly or not at all.
TFilledRegion FillRegion(T_SHP_Canvas& canvas, int x, int y, uint8_t fill);

// Gives every pixel of a fill's spans the index `target` it held before, for a fill that cannot be
// kept after all.
void PutRegionBack(T_SHP_Canvas& canvas, const TFilledRegion& region, uint8_t target);
