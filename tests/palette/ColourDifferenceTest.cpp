// The CIEDE2000 yardstick the colour matcher is measured by, against published reference pairs
// (Sharma, Wu and Dalal's test data), which exercise the formula's hue and chroma corrections.
#include <gtest/gtest.h>

#include "palette/ColourDifference.h"

namespace {

TEST(ColourDifference, Ciede2000MatchesTheReferencePairs) {
  struct TPair {
    TCieLab First, Second;
    double Difference;
  };
  const TPair pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const TPair& p : pairs) {
    EXPECT_NEAR(Ciede2000(p.First, p.Second), p.Difference, 5e-5) << p.Difference;
    EXPECT_NEAR(Ciede2000(p.Second, p.First), p.Difference, 5e-5) << p.Difference << " swapped";
  }
}

TEST(ColourDifference, SrgbColoursHaveTheirCielabCoordinates) {
  const TCieLab white = CieLabOf(255, 255, 255), black = CieLabOf(0, 0, 0);
  EXPECT_NEAR(white.L, 100, 1e-3);
  EXPECT_NEAR(white.A, 0, 1e-3);
  EXPECT_NEAR(white.B, 0, 1e-3);
  EXPECT_NEAR(black.L, 0, 1e-9);
  const TCieLab red = CieLabOf(255, 0, 0);
  EXPECT_NEAR(red.L, 53.24, 0.01);
  EXPECT_NEAR(red.A, 80.09, 0.01);
  EXPECT_NEAR(red.B, 67.20, 0.01);
}

}  // namespace
