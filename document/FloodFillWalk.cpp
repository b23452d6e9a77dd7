#include "document/FloodFillWalk.h"

#include <vector>

namespace {

struct TPosition {
  int32_t X;
  int32_t Y;
};

}  // namespace

void FloodFillWalk(const T_SHP_Canvas& canvas, int x, int y, uint8_t target,
                   const std::function<void(int x, int y)>& setPixel) {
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
