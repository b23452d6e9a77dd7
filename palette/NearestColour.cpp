/*
 * Finds palette indices by comparing a colour with the whole palette. IndexOf settles transparent
 * pixels first, then looks in found_, and calls Search only for a new colour. The remembered
 * answers stay right because colours_ is not changed after construction.
 */
#include "palette/NearestColour.h"

#include <limits>

namespace {

int64_t SquaredDistance(TColor a, TColor b) {
  const int64_t red = int64_t{RedOf(a)} - RedOf(b);
  const int64_t green = int64_t{GreenOf(a)} - GreenOf(b);
  const int64_t blue = int64_t{BlueOf(a)} - BlueOf(b);
  return red * red + green * green + blue * blue;
}

}  // namespace

TNearestColour::TNearestColour(const std::array<TColor, kPaletteSize>& colours)
    : colours_(colours) {}

TPaletteIndex TNearestColour::IndexOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (alpha == 0) return kTransparentIndex;
  const TColor colour = RGBColour(red, green, blue);
  const auto known = found_.find(colour);
  if (known != found_.end()) return known->second;
  const TPaletteIndex index = Search(colour);
  found_.emplace(colour, index);
  return index;
}

TPaletteIndex TNearestColour::Search(TColor colour) const {
  int exactSpecial = -1;
  int nearest = -1;
  int64_t nearestDistance = std::numeric_limits<int64_t>::max();
  for (int index = 0; index < kPaletteSize; ++index) {
    const int64_t distance = SquaredDistance(colour, colours_[index]);
    if (IsSpecialIndex(index)) {
      if (distance == 0 && exactSpecial < 0) exactSpecial = index;
      continue;
    }
    // The strict comparison keeps the lowest index when two are equally near.
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = index;
    }
  }
  // Distance 0 means an ordinary index holds the colour, which beats a special one. Otherwise an
  // exact special index beats an ordinary one that is merely near.
  if (nearestDistance == 0 || exactSpecial < 0) return static_cast<TPaletteIndex>(nearest);
  return static_cast<TPaletteIndex>(exactSpecial);
}
