#pragma once
// One frame's pixels: palette indices addressed [x][y], x the column and y the row from the top
// left. The columns live back to back in one block, so a column is contiguous and a whole canvas
// costs one allocation however many columns it has.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/PaletteIndex.h"
#include "base/Rect.h"
#include "shp/ImageHeaderTail.h"

class T_SHP_Canvas {
 public:
  T_SHP_Canvas() = default;
  T_SHP_Canvas(int width, int height) { Reset(width, height); }

  // Makes the canvas width x height with every pixel transparent (0) and a header tail of 0s.
  // Negative sizes count as 0; callers that must refuse them check before calling.
  void Reset(int width, int height) {
    tail_ = {};
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   kTransparentIndex);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasPixels() const { return width_ > 0 && height_ > 0; }
  // True when the box lies on the canvas: every pixel it holds is one of the canvas's. A box whose
  // right or bottom edge lies before its left or top edge is refused even though it holds none.
  bool Holds(const TRect& box) const {
    return box.Left >= 0 && box.Top >= 0 && box.Left <= box.Right && box.Top <= box.Bottom &&
           box.Right <= width_ && box.Bottom <= height_;
  }

  TPaletteIndex* operator[](int x) {
    return pixels_.data() + static_cast<std::size_t>(x) * height_;
  }
  const TPaletteIndex* operator[](int x) const {
    return pixels_.data() + static_cast<std::size_t>(x) * height_;
  }

  TPaletteIndex* Column(int x) { return (*this)[x]; }
  const TPaletteIndex* Column(int x) const { return (*this)[x]; }
  TPaletteIndex* Data() { return pixels_.data(); }
  const TPaletteIndex* Data() const { return pixels_.data(); }
  std::size_t ByteCount() const { return pixels_.size(); }

  const TImageHeaderTail& HeaderTail() const { return tail_; }
  void SetHeaderTail(const TImageHeaderTail& tail) { tail_ = tail; }

  bool operator==(const T_SHP_Canvas& other) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TPaletteIndex> pixels_;
  TImageHeaderTail tail_{};
};
