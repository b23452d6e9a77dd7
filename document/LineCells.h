#pragma once
// The cells of a straight line between two cells, as a brush drag and the line tool paint them.
// The line is 8-connected: each cell touches the one before it by an edge or a corner, one cell
// is visited for each step along the longer axis, and on the shorter axis each cell is the one
// nearest the exact line; a tie, exactly halfway between two cells, goes to the one nearer the end
// of the walk.
#include <cstdint>
#include <functional>
#include <vector>

struct TLineCell {
  int64_t X = 0;
  int64_t Y = 0;
  friend bool operator==(const TLineCell&, const TLineCell&) = default;
};

// Visits the cells from (x0, y0) to (x1, y1), both ends included, in order from the first; a line
// whose ends are the same cell is that one cell. The walk stops early when `visit` answers false.
// The coordinates may lie anywhere, outside a frame too; the walk takes as many steps as the
// longer axis is long, so callers keep far-away ends out (see LineMayMeet).
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
              const std::function<bool(int64_t x, int64_t y)>& visit);

// The same cells in a list.
std::vector<TLineCell> LineCells(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// False when no cell of the line can lie in the width x height area at the origin: both ends lie
// beyond the same edge of it. True does not promise a cell inside.
bool LineMayMeet(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width, int64_t height);
