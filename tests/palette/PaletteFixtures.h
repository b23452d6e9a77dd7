#pragma once
// Bundle files for window tests: palette p holds entry i = (r, g, b) with every component a valid
// 6-bit intensity that differs from palette to palette, so the tables show which palette was read.
#include <array>
#include <string>
#include <vector>

#include "palette/Colour.h"
#include "tests/support/TempDir.h"

inline std::array<uint8_t, 3> BundleEntry(int palette, int index) {
  return {static_cast<uint8_t>((palette * 5 + index) % 64),
          static_cast<uint8_t>((index * 3 + palette * 11 + 1) % 64),
          static_cast<uint8_t>((index / 4 + palette * 17 + 2) % 64)};
}

// The colour the editor should show for entry `index` of palette `palette`.
inline TColor BundleColour(int palette, int index) {
  const auto e = BundleEntry(palette, index);
  return RGBColour(static_cast<uint8_t>(e[0] * 4), static_cast<uint8_t>(e[1] * 4),
                   static_cast<uint8_t>(e[2] * 4));
}

inline TColor BundleGrey(int palette, int index) {
  const auto e = BundleEntry(palette, index);
  const int v = (4 * (e[0] + e[1] + e[2]) + 1) / 3;
  return RGBColour(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v));
}

inline std::string WriteBundle(const TTempDir& dir, const std::string& name, int palettes) {
  std::vector<uint8_t> bytes;
  for (int p = 0; p < palettes; ++p)
    for (int i = 0; i < 256; ++i)
      for (uint8_t c : BundleEntry(p, i)) bytes.push_back(c);
  return dir.Write(name, bytes);
}

// Whether both tables hold palette `palette` of a bundle written by WriteBundle.
template <typename Editor>
bool HoldsBundlePalette(const Editor& editor, int palette) {
  for (int i = 0; i < 256; ++i)
    if (editor.Colours[i] != BundleColour(palette, i) || editor.Greys[i] != BundleGrey(palette, i))
      return false;
  return true;
}
