#pragma once
// Turning the colours of a truecolour or greyscale picture into palette indices, for frames drawn
// or rendered in other programs. One matcher serves a whole import: it remembers what it found, so
// the colours a picture repeats, and those its frames share, are searched for once.
//
// The rules, pixel by pixel:
//   - alpha below 128: the transparent index 0, whatever the colour; from 128 up the pixel is
//     opaque (a frame has no partial transparency). Index 0 is never chosen any other way;
//   - a colour the palette holds exactly keeps it: the lowest ordinary index holding it; when no
//     ordinary index does, the shadow index 1 or the lowest remap index (16 to 31) holding it;
//   - any other colour: the ordinary index nearest to it in DIN99o, the lowest on a tie.
// With remap colours on, the remap indices count as ordinary ones and come first: a colour of
// the palette's remap ramp lands in the ramp, where the game recolours it, even when an ordinary
// index holds the same colour.
#include <array>
#include <cstdint>
#include <vector>

#include "base/PaletteIndex.h"
#include "palette/Colour.h"
#include "palette/Din99.h"
#include "palette/NearestTarget.h"

struct TColourOptions {
  bool Dither = false;  // Floyd-Steinberg error diffusion (see TDitherer)
  bool Remap = false;   // the remap indices 16 to 31 may be chosen for colours near them
};

// Pixels with at least this alpha are opaque.
constexpr uint8_t kOpaqueAlpha = 128;

class TColourMatcher {
 public:
  explicit TColourMatcher(const std::array<TColor, kPaletteSize>& colours,
                          TColourOptions options = {});

  const TColourOptions& Options() const { return options_; }

  // The index of one pixel, without dithering.
  TPaletteIndex IndexOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

  // The same, found without any of the matcher's caches: every palette colour is compared.
  TPaletteIndex IndexBySearchingAll(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) const;

  // The index an opaque pixel of exactly this colour keeps, or -1 when no index it may take
  // holds the colour.
  int ExactIndexOf(TColor colour) const;

  // The index that may be chosen nearest to a point in DIN99o; for dithering, which aims at
  // colours no pixel has.
  TPaletteIndex NearestTo(const TDin99& point) { return nearest_.Nearest(point); }
  TPaletteIndex NearestBySearchingAll(const TDin99& point) const {
    return nearest_.NearestBySearchingAll(point);
  }
  const TDin99& LabOf(TPaletteIndex index) const { return nearest_.LabOf(index); }

 private:
  // A small table of colours with their indices, looked up in a step or two.
  struct TColourTable {
    explicit TColourTable(int bits);
    std::size_t SlotOf(TColor colour) const;
    std::size_t NextSlot(std::size_t slot) const { return (slot + 1) & (Keys.size() - 1); }
    int Shift;
    std::vector<uint32_t> Keys;  // colour | kFilled, or 0 for an empty slot
    std::vector<TPaletteIndex> Indices;
  };

  std::array<TColor, kPaletteSize> colours_;
  TColourOptions options_;
  // Every index an opaque pixel may take, in order of preference: the targets of nearest colours,
  // then the special indices that only their exact colour reaches.
  std::vector<TPaletteIndex> preference_;
  TNearestTarget nearest_;
  TColourTable exact_;  // every colour an opaque pixel keeps; open addressing
  TColourTable found_;  // colours met so far; one per slot, a newcomer replaces the old
};
