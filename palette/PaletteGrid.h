#pragma once
// Geometry of the palette grid (8 columns of 32 rows, index i in column i / 32, row i % 32) and the
// names of the indices with a special role.
#include <cstdint>
#include <string>

#include "base/PaletteIndex.h"
#include "base/Rect.h"

inline constexpr int kGridColumns = 8;
inline constexpr int kGridRows = 32;

// The cell of `index` in a grid `width` x `height` pixels. Each edge is the ceiling of its exact
// fractional position, so every cell is ceil(width / 8) x ceil(height / 32) pixels, cells never
// leave a gap, and neighbours may overlap by one pixel when the size does not divide evenly.
TRect GridCell(TPaletteIndex index, int width, int height);

// The index under pixel (x, y) of a grid `width` x `height`: column trunc(8x / width), row
// trunc(32y / height), truncated toward zero and computed exactly, then column * 32 + row held to
// 0..255. Positions outside the grid follow the same rule (a release after a drag can land
// anywhere). A grid without area has no cells to hit: the answer is then -1.
int GridIndexAt(int x, int y, int width, int height);

// "trans" for 0, "shadow" for 1, "remap" for 16..31, empty for every other index.
std::string SpecialIndexName(TPaletteIndex index);
