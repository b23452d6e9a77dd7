/*
 * Converts 8-bit colours to CIELAB and measures the distance between two such points. CieLabOf
 * undoes the sRGB curve, mixes the channels into XYZ relative to white and bends them with
 * LabCurve. Ciede2000 takes two of those results, stretches their A axis, splits the difference
 * into lightness, chroma and hue, then scales the parts and joins them. Nothing is kept between
 * calls.
 */
#include "palette/ColourDifference.h"

#include <cmath>
#include <numbers>

namespace {

double Linear(uint8_t value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEdge = 6.0 / 29;
  // Near 0 a straight line replaces the cube root, whose slope grows without bound there; both
  // give 6/29 where they meet.
  return t > kEdge * kEdge * kEdge ? std::cbrt(t) : t / (3 * kEdge * kEdge) + 4.0 / 29;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The hue angle in degrees, 0 to 360; 0 for a grey.
double Hue(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360 : h;
}

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

}  // namespace

TCieLab CieLabOf(uint8_t red, uint8_t green, uint8_t blue) {
  const double r = Linear(red), g = Linear(green), b = Linear(blue);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000(const TCieLab& first, const TCieLab& second) {
  const double kPow25To7 = Pow7(25);
  const double c1 = std::hypot(first.A, first.B), c2 = std::hypot(second.A, second.B);
  const double meanC7 = Pow7((c1 + c2) / 2);
  // g nears 0.5 for greyish pairs and 0 for vivid ones; at a mean chroma of 25 it is about 0.146.
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + kPow25To7)));
  const double a1 = (1 + g) * first.A, a2 = (1 + g) * second.A;
  const double c1p = std::hypot(a1, first.B), c2p = std::hypot(a2, second.B);
  const double h1p = Hue(first.B, a1), h2p = Hue(second.B, a2);

  const double deltaL = second.L - first.L;
  const double deltaC = c2p - c1p;
  double deltah = 0;
  // A grey has no hue, so the difference stays 0. Otherwise the short way round counts: 350 to 10
  // gives -340, which becomes 20.
  if (c1p * c2p != 0) {
    deltah = h2p - h1p;
    if (deltah > 180)
      deltah -= 360;
    else if (deltah < -180)
      deltah += 360;
  }
  const double deltaH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(deltah / 2));

  const double meanL = (first.L + second.L) / 2;
  const double meanCp = (c1p + c2p) / 2;
  double meanH = h1p + h2p;
  // With a grey the sum already is the other colour's hue, as Hue gives 0 for the grey. Hues 300
  // and 20 are more than 180 apart, so their sum of 320 becomes 340, midway across 0.
  if (c1p * c2p != 0) {
    if (std::abs(h1p - h2p) <= 180)
      meanH /= 2;
    else
      meanH = meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) + 0.24 * std::cos(Radians(2 * meanH)) +
                   0.32 * std::cos(Radians(3 * meanH + 6)) -
                   0.20 * std::cos(Radians(4 * meanH - 63));
  const double deltaTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
  const double meanCp7 = Pow7(meanCp);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + kPow25To7));
  const double l50 = (meanL - 50) * (meanL - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * meanCp;
  const double sh = 1 + 0.015 * meanCp * t;
  // Couples chroma and hue, most strongly for mean hues near 275.
  const double rt = -std::sin(Radians(2 * deltaTheta)) * rc;
  const double l = deltaL / sl, c = deltaC / sc, h = deltaH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}
