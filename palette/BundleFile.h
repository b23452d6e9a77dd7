#pragma once
// Reading one palette out of a palette bundle file: a headerless run of 768-byte palettes.
#include <cstdint>
#include <string>

#include "palette/ColourTables.h"

// Byte offset of the palette at `position` (counted from 0). Worked out in 64 bits: a 32-bit
// product wraps for large positions and would quietly name another palette.
constexpr int64_t BundleOffset(int32_t position) {
  return static_cast<int64_t>(position) * static_cast<int64_t>(kPaletteBytes);
}

// Reads exactly the 768 bytes of the palette at `position` from the bundle file `fileName` (a path
// in the system's encoding). Throws EInOutError naming the file and what went wrong when the file
// cannot be opened or read, when the position is negative, or when the file ends before the whole
// palette.
TPaletteBytes ReadBundlePalette(const std::string& fileName, int32_t position);
