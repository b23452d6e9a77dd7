#include "document/FloodFill.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "shp/ByteRuns.h"

namespace {

// Rows Top..Last of column X held the region's index when they were noted: part of one run,
// which the walk grows to its full length when it comes to it. They were noted beside the run
// From written in another column.
struct TPending {
  int32_t X;
  int32_t Top;
  int32_t Last;
  TColumnSpan From;
};

// Notes every run of `target` in rows top..bottom (the last included) of column x, which lies
// beside the run `from` just written: each such run touches the region.
void NoteRunsBeside(const T_SHP_Canvas& canvas, int x, int top, int bottom, const TColumnSpan& from,
                    uint8_t target, std::vector<TPending>& pending) {
  if (x < 0 || x >= canvas.Width() || top > bottom) return;
  const uint8_t* column = canvas[x];
  const uint8_t* end = column + bottom + 1;
  const uint8_t* at = column + top;
  while (at < end) {
    at = static_cast<const uint8_t*>(std::memchr(at, target, static_cast<std::size_t>(end - at)));
    if (at == nullptr) return;
    const std::size_t run = RunForward(at, static_cast<std::size_t>(end - at), target);
    const auto first = static_cast<int32_t>(at - column);
    pending.push_back({x, first, first + static_cast<int32_t>(run) - 1, from});
    at += run;
  }
}

}  // namespace

TFilledRegion FillRegion(T_SHP_Canvas& canvas, int x, int y, uint8_t fill) {
  TFilledRegion region;
  const int width = canvas.Width();
  const int height = canvas.Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return region;
  const uint8_t target = canvas[x][y];
  if (target == fill) return region;

  int32_t left = x, right = x, top = y, bottom = y;
  std::vector<TPending> pending;
  try {
    // The start was noted beside nothing: a run of no rows in its own column.
    pending.push_back({x, y, y, {x, 0, 0}});
    while (!pending.empty()) {
      const TPending p = pending.back();
      pending.pop_back();
      uint8_t* column = canvas[p.X];
      // Written since it was noted: a run is always written whole, so one pixel tells.
      if (column[p.Top] != target) continue;
      // Only what lies beyond the part already seen needs reading.
      const auto first = static_cast<int32_t>(
          p.Top - RunBackward(column + p.Top, static_cast<std::size_t>(p.Top), target));
      const auto last = static_cast<int32_t>(
          p.Last +
          RunForward(column + p.Last + 1, static_cast<std::size_t>(height - 1 - p.Last), target));
      const TColumnSpan written{p.X, first, last + 1};
      // Noted before it is written, so that a failure further on can put it back.
      region.Spans.push_back(written);
      std::memset(column + first, fill, static_cast<std::size_t>(last - first + 1));
      left = std::min(left, p.X);
      right = std::max(right, p.X);
      top = std::min(top, first);
      bottom = std::max(bottom, last);
      for (const int side : {p.X - 1, p.X + 1}) {
        if (side != p.From.X) {
          NoteRunsBeside(canvas, side, first, last, written, target, pending);
          continue;
        }
        // Beside the run this one was noted from, only the rows above and below that run can
        // still hold the region's index: the run itself has been written.
        NoteRunsBeside(canvas, side, first, std::min(last, p.From.Top - 1), written, target,
                       pending);
        NoteRunsBeside(canvas, side, std::max(first, p.From.Bottom), last, written, target,
                       pending);
      }
    }
  } catch (...) {
    PutRegionBack(canvas, region, target);
    throw;
  }
  region.Box = {left, top, right + 1, bottom + 1};
  return region;
}

void PutRegionBack(T_SHP_Canvas& canvas, const TFilledRegion& region, uint8_t target) {
  for (const TColumnSpan& s : region.Spans)
    std::memset(canvas[s.X] + s.Top, target, static_cast<std::size_t>(s.Bottom - s.Top));
}
