#include "palette/ColourTables.h"

TColourTables TablesFromBundlePalette(const TPaletteBytes& palette) {
  TColourTables tables;
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    const uint8_t r = ScaleBundleComponent(palette[3 * i]);
    const uint8_t g = ScaleBundleComponent(palette[3 * i + 1]);
    const uint8_t b = ScaleBundleComponent(palette[3 * i + 2]);
    tables.Colours[i] = RGBColour(r, g, b);
    tables.Greys[i] = GreyColour(r, g, b);
  }
  return tables;
}

namespace {
TColourTables MakeFallbackTables() {
  TPaletteGenerator generator;
  TColourTables tables;
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    const uint8_t r = generator.Draw();
    const uint8_t g = generator.Draw();
    const uint8_t b = generator.Draw();
    tables.Colours[i] = RGBColour(r, g, b);
    tables.Greys[i] = GreyColour(r, g, b);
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
