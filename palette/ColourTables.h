#pragma once
// The two colour tables that turn palette indices into screen colours, and the ways to fill them:
// from one palette of a bundle file (6-bit components) or from the fixed fallback sequence.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/PaletteIndex.h"
#include "palette/Colour.h"

// Bytes in one palette of a bundle file: an entry of red, green and blue per palette index.
inline constexpr std::size_t kPaletteBytes = 3 * kPaletteSize;

using TPaletteBytes = std::array<uint8_t, kPaletteBytes>;

struct TColourTables {
  std::array<TColor, kPaletteSize> Colours{};
  std::array<TColor, kPaletteSize> Greys{};
};

// Average brightness of a triple, rounded to the nearest level. The sum of three bytes divided by
// 3 never ends in one half, so adding 1 before the integer division rounds exactly.
constexpr uint8_t GreyLevel(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint8_t>((r + g + b + 1) / 3);
}

constexpr TColor GreyColour(uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t v = GreyLevel(r, g, b);
  return RGBColour(v, v, v);
}

// Sets entry `index` of both tables from one colour: the colour itself and its grey.
inline void SetEntry(TColourTables& tables, std::size_t index, uint8_t r, uint8_t g, uint8_t b) {
  tables.Colours[index] = RGBColour(r, g, b);
  tables.Greys[index] = GreyColour(r, g, b);
}

// A bundle stores 6-bit intensities; times 4 gives 0..252. Bytes of 64 and above are not valid
// intensities, and keeping only the low 8 bits makes them wrap rather than overflow.
constexpr uint8_t ScaleBundleComponent(uint8_t c) { return static_cast<uint8_t>(c * 4); }

// Both tables from one palette as stored in a bundle file.
TColourTables TablesFromBundlePalette(const TPaletteBytes& palette);

// Both tables from the fallback sequence used when no palette list is configured.
const TColourTables& FallbackTables();

// The generator behind the fallback palette: a 32-bit linear congruential generator starting at
// state 0; each draw yields the top byte of the new state.
class TPaletteGenerator {
 public:
  uint8_t Draw() {
    state_ = state_ * 134775813u + 1u;  // unsigned arithmetic wraps modulo 2^32
    return static_cast<uint8_t>(state_ >> 24);
  }

 private:
  uint32_t state_ = 0;
};
