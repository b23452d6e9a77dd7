#pragma once
// Turning the colours of a truecolour or greyscale picture into palette indices, for frames drawn
// in other programs. The game gives some indices a meaning of their own (transparent, shadow,
// the remap ramp), so a pixel becomes one of them only when it has exactly that index's colour;
// every other colour goes to the nearest ordinary index.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "base/PaletteIndex.h"
#include "palette/Colour.h"

class TNearestColour {
 public:
  explicit TNearestColour(const std::array<TColor, kPaletteSize>& colours);

  // The index for one pixel:
  //   - alpha 0 (fully transparent): the transparent index 0, whatever its colour;
  //   - a colour the palette holds exactly: the lowest ordinary index of that colour, or, when
  //     only special indices (0, 1, 16 to 31) hold it, the lowest of those;
  //   - any other colour: the ordinary index at the shortest straight-line distance in red,
  //     green and blue, the lowest index on a tie.
  // Any other alpha counts as opaque: a frame has no partial transparency.
  TPaletteIndex IndexOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

 private:
  TPaletteIndex Search(TColor colour) const;

  std::array<TColor, kPaletteSize> colours_;
  // Pictures repeat their colours; each is searched for once.
  std::unordered_map<TColor, TPaletteIndex> found_;
};
