// Colours of a truecolour picture to palette indices: transparency, the special indices only on an
// exact match, and the nearest ordinary index otherwise.
#include <gtest/gtest.h>

#include "palette/NearestColour.h"

namespace {

TEST(NearestColour, SpecialIndicesOnlyOnAnExactMatch) {
  std::array<TColor, kPaletteSize> colours;
  colours.fill(RGBColour(200, 200, 200));
  colours[0] = RGBColour(255, 0, 255);  // transparent
  colours[1] = RGBColour(0, 0, 0);      // shadow
  colours[5] = RGBColour(10, 10, 10);
  colours[16] = RGBColour(255, 0, 0);  // remap
  colours[20] = RGBColour(0, 0, 255);  // remap, also held by ordinary index 70
  colours[40] = RGBColour(250, 10, 10);
  colours[60] = RGBColour(0, 255, 0);
  colours[61] = RGBColour(0, 255, 0);
  colours[70] = RGBColour(0, 0, 255);
  colours[100] = RGBColour(0, 100, 0);
  colours[101] = RGBColour(0, 0, 100);

  struct TCase {
    uint8_t Red, Green, Blue, Alpha;
    int Index;
    const char* Why;
  };
  const TCase cases[] = {
      {255, 0, 255, 0, 0, "fully transparent"},
      {12, 34, 56, 0, 0, "fully transparent, whatever its colour"},
      {255, 0, 255, 255, 0, "exactly the transparent index's colour"},
      {0, 0, 0, 255, 1, "exactly the shadow colour"},
      {1, 1, 1, 255, 5, "next to the shadow colour: the nearest ordinary index"},
      {255, 0, 0, 255, 16, "exactly a remap colour"},
      {254, 0, 0, 255, 40, "next to a remap colour: the nearest ordinary index"},
      {0, 0, 255, 255, 70, "an ordinary index holding a remap colour comes first"},
      {0, 0, 255, 1, 70, "any alpha above 0 is opaque"},
      {0, 255, 0, 255, 60, "two ordinary indices of one colour: the lower"},
      {200, 200, 200, 255, 2, "the lowest ordinary index of the common colour"},
      {0, 150, 150, 255, 100, "equally near 100 and 101: the lower"},
  };
  TNearestColour nearest(colours);
  for (int round = 0; round < 2; ++round) {  // the second round answers from what was found
    for (const TCase& c : cases)
      EXPECT_EQ(nearest.IndexOf(c.Red, c.Green, c.Blue, c.Alpha), c.Index) << c.Why;
  }
}

}  // namespace
