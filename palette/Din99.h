#pragma once
// Colours in DIN99o, a space built on CIELAB so that the straight-line distance between two
// colours follows how different the eye finds them (it tracks the CIEDE2000 difference closely)
// far better than distance in red, green and blue does. The matcher measures distances here and
// dithering carries its error here.
#include <cstdint>

#include "palette/Colour.h"

struct TDin99 {
  float L = 0;  // lightness, 0 (black) to 100 (white)
  float A = 0;  // green (negative) to red (positive)
  float B = 0;  // blue (negative) to yellow (positive)
};

// The DIN99o coordinates of an 8-bit sRGB colour. The same colour always gives the same floats,
// so two ways of searching can be compared exactly.
TDin99 Din99Of(uint8_t red, uint8_t green, uint8_t blue);
inline TDin99 Din99Of(TColor colour) {
  return Din99Of(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline float SquaredDistance(const TDin99& p, const TDin99& q) {
  const float l = p.L - q.L;
  const float a = p.A - q.A;
  const float b = p.B - q.B;
  return l * l + a * a + b * b;
}

// The box around every sRGB colour in DIN99o, with a little room: each colour of an 8-bit image
// lies inside it, and dithering keeps the colours it aims at inside it too.
constexpr TDin99 kDin99Lowest{-0.1f, -40.5f, -40.8f};
constexpr TDin99 kDin99Highest{100.1f, 45.8f, 44.6f};
