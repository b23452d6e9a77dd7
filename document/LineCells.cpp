#include "document/LineCells.h"

#include <cstdlib>

void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
              const std::function<bool(int64_t x, int64_t y)>& visit) {
  // Bresenham's walk with one error term for both axes: err tracks, scaled by 2, how far the
  // exact line lies from the cell reached, and each step moves along an axis whenever the line
  // has drifted half a cell or more that way, both axes at once on a diagonal step.
  const int64_t dx = std::llabs(x1 - x0);
  const int64_t dy = -std::llabs(y1 - y0);
  const int64_t sx = x0 < x1 ? 1 : -1;
  const int64_t sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  int64_t x = x0, y = y0;
  for (;;) {
    if (!visit(x, y)) return;
    if (x == x1 && y == y1) return;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

std::vector<TLineCell> LineCells(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  std::vector<TLineCell> cells;
  WalkLine(x0, y0, x1, y1, [&cells](int64_t x, int64_t y) {
    cells.push_back({x, y});
    return true;
  });
  return cells;
}

bool LineMayMeet(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width, int64_t height) {
  if (x0 < 0 && x1 < 0) return false;
  if (y0 < 0 && y1 < 0) return false;
  if (x0 >= width && x1 >= width) return false;
  if (y0 >= height && y1 >= height) return false;
  return true;
}
