#pragma once
// One small palette for the PNG import tests, as a bundle file holds it (6-bit components) and
// as the editor's colour table shows it (times 4). Most entries are mid grey; the others are
// placed so that a colour near a special index has an ordinary index not much further away.
#include <array>
#include <cstdint>
#include <vector>

#include "palette/Colour.h"

namespace png_test {

struct TEntry {
  int Index;
  uint8_t Red, Green, Blue;  // 6-bit
};
inline constexpr TEntry kEntries[] = {
    {0, 63, 0, 63},   // transparent: (252, 0, 252)
    {1, 0, 0, 0},     // shadow: black
    {3, 2, 2, 2},     // (8, 8, 8), next to black
    {4, 63, 63, 63},  // (252, 252, 252)
    {16, 63, 0, 0},   // remap: (252, 0, 0)
    {40, 60, 5, 5},   // (240, 20, 20), next to the remap red
};

inline std::vector<uint8_t> PaletteBytes() {
  std::vector<uint8_t> bytes(768, 32);  // (128, 128, 128)
  for (const TEntry& e : kEntries) {
    bytes[3 * e.Index] = e.Red;
    bytes[3 * e.Index + 1] = e.Green;
    bytes[3 * e.Index + 2] = e.Blue;
  }
  return bytes;
}

inline std::array<TColor, 256> PaletteColours() {
  const std::vector<uint8_t> bytes = PaletteBytes();
  std::array<TColor, 256> colours{};
  for (int i = 0; i < 256; ++i)
    colours[i] = RGBColour(static_cast<uint8_t>(bytes[3 * i] * 4),
                           static_cast<uint8_t>(bytes[3 * i + 1] * 4),
                           static_cast<uint8_t>(bytes[3 * i + 2] * 4));
  return colours;
}

}  // namespace png_test
