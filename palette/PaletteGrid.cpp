/*
 * Converts between palette indices and grid pixels in 64-bit integers; rounding cell edges up
 * matches truncating hits, so a pixel shared by two cells belongs to the later one.
 */
#include "palette/PaletteGrid.h"

#include <algorithm>

namespace {
// ceil(numerator / denominator) for numerator >= 0 and denominator > 0.
int64_t CeilDiv(int64_t numerator, int64_t denominator) {
  return (numerator + denominator - 1) / denominator;
}
}  // namespace

TRect GridCell(TPaletteIndex index, int width, int height) {
  const int64_t w = std::max(width, 0), h = std::max(height, 0);
  const int64_t col = index / kGridRows, row = index % kGridRows;
  TRect cell;
  cell.Left = static_cast<int>(CeilDiv(col * w, kGridColumns));
  cell.Top = static_cast<int>(CeilDiv(row * h, kGridRows));
  // At width 100 cells are 13 wide: column 1 covers pixels 13 to 25 and column 2 starts at 25.
  cell.Right = cell.Left + static_cast<int>(CeilDiv(w, kGridColumns));
  cell.Bottom = cell.Top + static_cast<int>(CeilDiv(h, kGridRows));
  return cell;
}

int GridIndexAt(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  // Integer division truncates toward zero, as the rule asks, with no rounding on the way.
  const int64_t column = int64_t{kGridColumns} * x / width;
  const int64_t row = int64_t{kGridRows} * y / height;
  // Only the combined index is clamped, so y equal to height in column 2 gives 2 * 32 + 32 = 96,
  // the top of column 3.
  return static_cast<int>(std::clamp<int64_t>(column * kGridRows + row, 0, kPaletteSize - 1));
}

std::string SpecialIndexName(TPaletteIndex index) {
  if (index == kTransparentIndex) return "trans";
  if (index == kShadowIndex) return "shadow";
  if (IsRemapIndex(index)) return "remap";
  return {};
}
