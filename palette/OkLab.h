#pragma once
// Colours in OKLab, a space where the straight-line distance between two colours follows how
// different the eye finds them far better than distance in red, green and blue does. The matcher
// measures distances here and dithering carries its error here.
#include <cstdint>

#include "palette/Colour.h"

struct TOkLab {
  float L = 0;  // lightness, 0 (black) to 1 (white)
  float A = 0;  // green (negative) to red (positive)
  float B = 0;  // blue (negative) to yellow (positive)
};

// The OKLab coordinates of an 8-bit sRGB colour. The same colour always gives the same floats,
// so two ways of searching can be compared exactly.
TOkLab OkLabOf(uint8_t red, uint8_t green, uint8_t blue);
inline TOkLab OkLabOf(TColor colour) {
  return OkLabOf(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline float SquaredDistance(const TOkLab& p, const TOkLab& q) {
  const float l = p.L - q.L;
  const float a = p.A - q.A;
  const float b = p.B - q.B;
  return l * l + a * a + b * b;
}

// The box around every sRGB colour in OKLab, with a little room: each colour of an 8-bit image
// lies inside it, and dithering keeps the colours it aims at inside it too.
constexpr TOkLab kOkLabLowest{-0.001f, -0.235f, -0.313f};
constexpr TOkLab kOkLabHighest{1.001f, 0.278f, 0.200f};
