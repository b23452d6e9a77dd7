#pragma once
// The nearest of a set of palette colours to a point in DIN99o. A full search compares the point
// with every colour; the grid here makes a repeated search cost a handful of comparisons instead
// of hundreds: the DIN99o box is cut into cells, and each cell, the first time a point falls in
// it, gets the list of colours that can be nearest to any point of that cell. Every other colour
// is further from the whole cell than one of those is from its furthest corner.
#include <array>
#include <cstdint>
#include <vector>

#include "base/PaletteIndex.h"
#include "palette/Colour.h"
#include "palette/Din99.h"

class TNearestTarget {
 public:
  // `targets` are the indices that may be chosen, in order of preference when two are equally
  // near (the first wins); their colours are those of `colours`. There must be at least one.
  TNearestTarget(std::vector<TPaletteIndex> targets,
                 const std::array<TColor, kPaletteSize>& colours);

  // The target nearest to the point, through the grid. Points outside the DIN99o box of sRGB
  // colours are searched in full.
  TPaletteIndex Nearest(const TDin99& point);

  // The same answer by comparing the point with every target.
  TPaletteIndex NearestBySearchingAll(const TDin99& point) const;

  // Where palette index `index` lies in DIN99o (of every index, targets or not).
  const TDin99& LabOf(TPaletteIndex index) const { return paletteLabs_[index]; }

 private:
  struct TCell {
    uint32_t First = 0;  // in candidates_
    uint16_t Count = 0;
    bool Known = false;  // the list has been made
  };
  const TCell& CellFor(int l, int a, int b);

  std::vector<TPaletteIndex> targets_;
  std::vector<TDin99> targetLabs_;  // of targets_, in the same order
  std::array<TDin99, kPaletteSize> paletteLabs_{};
  std::vector<TCell> cells_;
  std::vector<uint8_t> candidates_;  // positions in targets_, ascending within each cell
};
