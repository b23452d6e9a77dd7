#pragma once
// The flood fill's walk over a 4-connected region of one palette index.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "shp/Canvas.h"

// Visits every pixel 4-connected to (x, y) through pixels holding `target` (diagonal contact does
// not connect), depth first: a pixel is taken when it lies inside the canvas and holds `target`,
// is handed to `setPixel` at once, and then its neighbours left, right, above and below are walked
// in that order, each one's whole walk finishing before the next is tried.
//
// `setPixel(x, y)` must leave the pixel holding something other than `target` (the fill writes its
// own colour, which differs); that is what stops a pixel being taken twice. Pending positions live
// in an explicit work list, not in nested calls, so a region as large as the biggest frame cannot
// exhaust the call stack. A start outside the canvas visits nothing.
//
// A template, so that the setter is called directly and not through a function object: a
// whole-frame fill makes millions of calls.
template <typename TSetPixel>
void FloodFillWalk(const T_SHP_Canvas& canvas, int x, int y, uint8_t target, TSetPixel&& setPixel) {
  struct TPosition {
    int32_t X;
    int32_t Y;
  };
  const int width = canvas.Width();
  const int height = canvas.Height();
  auto holdsTarget = [&](int px, int py) {
    return px >= 0 && px < width && py >= 0 && py < height && canvas[px][py] == target;
  };
  if (!holdsTarget(x, y)) return;

  // A list used as a stack gives the depth-first order of the nested walk: the neighbours are
  // pushed in reverse (below, above, right, left) so the left one is taken first and its whole
  // walk is done before the right one comes off the list. A neighbour that is outside or does not
  // hold the target when pushed can never be taken later (set pixels never return to the target),
  // so it is not pushed at all; the list then holds at most three entries per set pixel.
  std::vector<TPosition> pending;
  // A large region keeps about one pending position per pixel. Room for a whole frame's worth is
  // asked for at once, so the list is never copied as it grows; memory the walk does not reach is
  // never touched. Without that much room the list simply grows as it goes.
  try {
    pending.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  pending.push_back({x, y});
  while (!pending.empty()) {
    const TPosition p = pending.back();
    pending.pop_back();
    // Reached by another path since it was pushed: already set.
    if (canvas[p.X][p.Y] != target) continue;
    setPixel(p.X, p.Y);
    // A setter that left the pixel as it was would have the walk come back to it forever.
    if (canvas[p.X][p.Y] == target) return;
    if (holdsTarget(p.X, p.Y + 1)) pending.push_back({p.X, p.Y + 1});
    if (holdsTarget(p.X, p.Y - 1)) pending.push_back({p.X, p.Y - 1});
    if (holdsTarget(p.X + 1, p.Y)) pending.push_back({p.X + 1, p.Y});
    if (holdsTarget(p.X - 1, p.Y)) pending.push_back({p.X - 1, p.Y});
  }
}
