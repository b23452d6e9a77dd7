/*
 * Converts 8-bit sRGB to OKLab: a table gives linear light, then one matrix, a cube root and a
 * second matrix give the coordinates.
 */
#include "palette/OkLab.h"

#include <array>
#include <cmath>

namespace {

// Each 8-bit sRGB value as linear light.
const std::array<float, 256>& LinearLight() {
  // Filled once, on the first call, so later conversions need no power function.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> values{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      // The curve is straight near black: 10 (0.0392) is divided, 11 (0.0431) goes through the
      // power.
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return values;
  }();
  return table;
}

}  // namespace

TOkLab OkLabOf(uint8_t red, uint8_t green, uint8_t blue) {
  const std::array<float, 256>& linear = LinearLight();
  const float r = linear[red];
  const float g = linear[green];
  const float b = linear[blue];
  // The cone responses, compressed by a cube root as the eye compresses intensity.
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  // For white l, m and s are each about 1, giving L near 1 and A and B near 0.
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}
