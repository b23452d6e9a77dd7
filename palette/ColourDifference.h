#pragma once
// How different two colours look, by the CIEDE2000 formula on CIELAB coordinates: the yardstick
// the colour matcher is measured by (one unit is about the smallest difference an observer
// notices side by side). Slow next to the matcher's own distance; for measuring, not matching.
#include <cstdint>

struct TCieLab {
  double L = 0, A = 0, B = 0;
};

// The CIELAB coordinates (D65 white) of an 8-bit sRGB colour.
TCieLab CieLabOf(uint8_t red, uint8_t green, uint8_t blue);

// The CIEDE2000 colour difference of two colours, with the usual weights of 1.
double Ciede2000(const TCieLab& first, const TCieLab& second);
