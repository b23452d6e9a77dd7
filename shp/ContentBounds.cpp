#include "shp/ContentBounds.h"

#include <algorithm>
#include <cstddef>

#include "shp/ByteRuns.h"

// The search tests whole machine words for content, which counts on transparent being the zero
// byte.
static_assert(kTransparentIndex == 0);

namespace {

// Index of the first non-zero byte of p[0, n), or n when there is none.
std::size_t FirstNonZero(const uint8_t* p, std::size_t n) { return RunForward(p, n, 0); }

// One past the index of the last non-zero byte of p[0, n), or 0 when there is none.
std::size_t EndOfNonZero(const uint8_t* p, std::size_t n) { return n - RunBackward(p + n, n, 0); }

}  // namespace

TRect ContentBounds(const T_SHP_Canvas& canvas, int width, int height) {
  const int w = std::min(width, canvas.Width());
  const int h = std::min(height, canvas.Height());
  if (w <= 0 || h <= 0) return {};
  const auto rows = static_cast<std::size_t>(h);

  int left = 0;
  while (left < w && FirstNonZero(canvas[left], rows) == rows) ++left;
  if (left == w) return {};
  int right = w;
  while (EndOfNonZero(canvas[right - 1], rows) == 0) --right;  // stops at column `left` at worst

  // Within the columns that hold content, each column only needs to be searched above the best
  // top found so far and below the best bottom.
  std::size_t top = rows;
  std::size_t bottom = 0;
  for (int x = left; x < right && (top > 0 || bottom < rows); ++x) {
    const uint8_t* column = canvas[x];
    top = std::min(top, FirstNonZero(column, top));
    const std::size_t end = EndOfNonZero(column + bottom, rows - bottom);
    if (end > 0) bottom += end;
  }
  return {left, static_cast<int32_t>(top), right, static_cast<int32_t>(bottom)};
}
