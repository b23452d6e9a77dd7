#pragma once
// Player colours for the remap indices. The game draws the remap indices 16 to 31 of a sprite in
// the colour of the player who owns it, as a ramp from bright (16) to dark (31); the editor can
// show a sprite so, for the display only: no palette entry and no pixel changes.
#include <span>
#include <string>

#include "base/PaletteIndex.h"
#include "palette/ColourTables.h"

struct TRemapColour {
  const char* Name;  // with the access key marked by '&', as a menu shows it
  TColor Base;       // the brightest shade, shown for index 16
};

// The player colours offered, in menu order.
std::span<const TRemapColour> RemapColours();

// The shade of remap index 16 + k (k from 0 to 15) in the ramp of base: each component times
// (20 - k) / 20, rounded to the nearest, so the ramp runs from base itself down to a quarter of
// it evenly. Indices outside 16 to 31 get base unchanged.
TColor RemapShade(TColor base, int index);

// The tables with the entries of indices 16 to 31 replaced by the ramp of base, their greys
// made from the new colours; every other entry as it was.
TColourTables WithRemap(const TColourTables& tables, TColor base);
