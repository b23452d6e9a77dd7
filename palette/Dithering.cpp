/*
 * Maps an image to palette indices row by row, carrying colour error between pixels in two row
 * buffers. MapRow takes error from thisRow_, gathers the next row's in nextRow_, then swaps them
 * and reverses direction, so rows must come in order and one object serves one image.
 */
#include "palette/Dithering.h"

#include <algorithm>

namespace {

void AddScaled(TDin99& to, const TDin99& error, float weight) {
  to.L += error.L * weight;
  to.A += error.A * weight;
  to.B += error.B * weight;
}

// Error piled up where the palette cannot follow (a colour beyond all of its colours) must not
// grow without end: an aim outside the colours any image can have is brought back to their box.
TDin99 ClampToBox(const TDin99& p) {
  return {std::clamp(p.L, kDin99Lowest.L, kDin99Highest.L),
          std::clamp(p.A, kDin99Lowest.A, kDin99Highest.A),
          std::clamp(p.B, kDin99Lowest.B, kDin99Highest.B)};
}

}  // namespace

TDitherer::TDitherer(TColourMatcher& matcher, int width)
    : matcher_(matcher),
      width_(std::max(width, 0)),
      thisRow_(static_cast<std::size_t>(width_) + 2),
      nextRow_(static_cast<std::size_t>(width_) + 2) {}

void TDitherer::MapRow(const uint8_t* rgba, TPaletteIndex* indices) {
  // After the swap this buffer still holds the finished row's errors, which would otherwise be
  // added in again.
  std::fill(nextRow_.begin(), nextRow_.end(), TDin99{});
  const int step = leftToRight_ ? 1 : -1;
  for (int k = 0; k < width_; ++k) {
    const int x = leftToRight_ ? k : width_ - 1 - k;
    const uint8_t* pixel = rgba + static_cast<std::size_t>(x) * 4;
    // With width 4, x = 3 and offset 1 give entry 5, the last of the width + 2 entries.
    const auto at = [x](int offset) { return static_cast<std::size_t>(x + 1 + offset); };
    if (pixel[3] < kOpaqueAlpha) {
      indices[x] = kTransparentIndex;
      continue;
    }
    const int exact = matcher_.ExactIndexOf(RGBColour(pixel[0], pixel[1], pixel[2]));
    if (exact >= 0) {
      indices[x] = static_cast<TPaletteIndex>(exact);
      continue;
    }
    TDin99 aim = Din99Of(pixel[0], pixel[1], pixel[2]);
    AddScaled(aim, thisRow_[at(0)], 1.0f);
    aim = ClampToBox(aim);
    const TPaletteIndex index = matcher_.NearestTo(aim);
    indices[x] = index;
    const TDin99& got = matcher_.LabOf(index);
    // Measured from the clamped aim, so it includes error taken from earlier pixels but not the
    // part the box cut off.
    const TDin99 error{aim.L - got.L, aim.A - got.A, aim.B - got.B};
    AddScaled(thisRow_[at(step)], error, 7.0f / 16);
    // The side already passed; using step mirrors the weights when the row runs right to left.
    AddScaled(nextRow_[at(-step)], error, 3.0f / 16);
    AddScaled(nextRow_[at(0)], error, 5.0f / 16);
    AddScaled(nextRow_[at(step)], error, 1.0f / 16);
  }
  std::swap(thisRow_, nextRow_);
  leftToRight_ = !leftToRight_;
}
