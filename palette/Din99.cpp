#include "palette/Din99.h"

#include <array>
#include <cmath>

namespace {

// Each 8-bit sRGB value as linear light.
const std::array<float, 256>& LinearLight() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> values{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return values;
  }();
  return table;
}

float LabCurve(float t) {
  constexpr float kEdge = 6.0f / 29;
  return t > kEdge * kEdge * kEdge ? std::cbrt(t) : t / (3 * kEdge * kEdge) + 4.0f / 29;
}

// cos and sin of 26 degrees, the turn DIN99o gives the a-b plane.
constexpr float kCos26 = 0.8987940463f;
constexpr float kSin26 = 0.4383711468f;

}  // namespace

TDin99 Din99Of(uint8_t red, uint8_t green, uint8_t blue) {
  const std::array<float, 256>& linear = LinearLight();
  const float r = linear[red];
  const float g = linear[green];
  const float b = linear[blue];
  // CIELAB with the D65 white first.
  const float fx = LabCurve((0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f);
  const float fy = LabCurve(0.2126729f * r + 0.7151522f * g + 0.0721750f * b);
  const float fz = LabCurve((0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f);
  const float lightness = 116 * fy - 16;
  const float a = 500 * (fx - fy);
  const float bb = 200 * (fy - fz);
  // Lightness compressed logarithmically; the a-b plane turned by 26 degrees, its yellow-blue
  // axis shortened, and the chroma compressed logarithmically, then turned back.
  const float e = a * kCos26 + bb * kSin26;
  const float f = 0.83f * (bb * kCos26 - a * kSin26);
  const float g99 = std::sqrt(e * e + f * f);
  const float c99 = std::log1p(0.075f * g99) / 0.0435f;
  const float scale = g99 > 0 ? c99 / g99 : 0;
  return {303.67f * std::log1p(0.0039f * lightness), scale * (e * kCos26 - f * kSin26),
          scale * (f * kCos26 + e * kSin26)};
}
