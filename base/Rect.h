#pragma once
// The one rectangle of the core: pixel columns Left <= x < Right and rows Top <= y < Bottom. Boxes
// of frames, image boxes, cells to paint and palette cells all use it, so a size is always
// Right - Left and two rectangles that touch share no pixel.
#include <cstdint>

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;   // one past the last column
  int32_t Bottom = 0;  // one past the last row

  // Never negative: a rectangle whose right edge lies left of its left edge holds no column.
  int32_t Width() const { return Right > Left ? Right - Left : 0; }
  int32_t Height() const { return Bottom > Top ? Bottom - Top : 0; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};
