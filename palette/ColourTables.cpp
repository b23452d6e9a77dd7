#include "palette/ColourTables.h"

TColourTables TablesFromBundlePalette(const TPaletteBytes& palette) {
  TColourTables tables;
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    SetEntry(tables, i, ScaleBundleComponent(palette[3 * i]),
             ScaleBundleComponent(palette[3 * i + 1]), ScaleBundleComponent(palette[3 * i + 2]));
  }
  return tables;
}

namespace {
TColourTables MakeFallbackTables() {
  TPaletteGenerator generator;
  TColourTables tables;
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    // Named draws: the order of a call's arguments is not fixed, the order of the draws is.
    const uint8_t r = generator.Draw();
    const uint8_t g = generator.Draw();
    const uint8_t b = generator.Draw();
    SetEntry(tables, i, r, g, b);
  }
  return tables;
}
}  // namespace

// The generator runs once per process, from state 0, and every later request gets the same
// tables. A run of the program asks at most once anyway; several windows in one process (as in
// the tests) all see the palette a fresh run would show instead of later parts of the sequence.
const TColourTables& FallbackTables() {
  static const TColourTables tables = MakeFallbackTables();
  return tables;
}
