#pragma once
// Floyd-Steinberg error diffusion for smooth renders: each pixel's distance from the colour it
// got is handed on to its neighbours not yet mapped (7/16 to the next pixel of the row, 3/16,
// 5/16 and 1/16 to the three below), so an area keeps its colour on average where the palette
// has no colour for it. The error is carried in DIN99o, where the matcher measures; the rows run
// left to right and right to left in turn, which keeps the error from piling up on one side.
//
// Transparent pixels neither take error nor hand any on, so the colour at a sprite's edge does
// not depend on what lies beyond it. Neither do pixels of a colour the palette holds exactly: they
// keep their index, as without dithering, and flat areas and outlines stay clean.
#include <vector>

#include "palette/ColourMatcher.h"
#include "palette/Din99.h"

class TDitherer {
 public:
  // For one image `width` pixels wide, through `matcher`, which must outlive this.
  TDitherer(TColourMatcher& matcher, int width);

  // Maps the image's next row, top to bottom: `rgba` holds width pixels of red, green, blue and
  // alpha, `indices` receives width indices. Only this row's error and the next one's are kept.
  void MapRow(const uint8_t* rgba, TPaletteIndex* indices);

 private:
  TColourMatcher& matcher_;
  int width_;
  bool leftToRight_ = true;
  // Error waiting for this row's pixels and the next row's; pixel x is at x + 1, so the error a
  // pixel at either end hands on past the edge lands on a spare entry and is dropped.
  std::vector<TDin99> thisRow_;
  std::vector<TDin99> nextRow_;
};
