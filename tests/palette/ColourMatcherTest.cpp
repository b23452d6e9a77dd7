// Colours of a truecolour picture to palette indices: transparency and the alpha threshold, exact
// colours and the special indices, the nearest colour as the eye sees it, and the caches giving
// the answers a full search gives.
#include <gtest/gtest.h>

#include <random>

#include "palette/ColourMatcher.h"

namespace {

std::array<TColor, kPaletteSize> RulesPalette() {
  std::array<TColor, kPaletteSize> colours;
  colours.fill(RGBColour(200, 200, 200));
  colours[0] = RGBColour(255, 0, 255);  // transparent
  colours[1] = RGBColour(0, 0, 0);      // shadow
  colours[5] = RGBColour(10, 10, 10);
  colours[16] = RGBColour(255, 0, 0);  // remap
  colours[20] = RGBColour(0, 0, 255);  // remap, also held by ordinary index 70
  colours[40] = RGBColour(250, 10, 10);
  colours[50] = RGBColour(250, 0, 250);
  colours[60] = RGBColour(0, 255, 0);
  colours[61] = RGBColour(0, 255, 0);
  colours[70] = RGBColour(0, 0, 255);
  colours[80] = RGBColour(60, 60, 60);
  colours[90] = RGBColour(0, 0, 110);
  colours[100] = RGBColour(0, 100, 0);
  colours[101] = RGBColour(0, 100, 0);
  return colours;
}

struct TCase {
  uint8_t Red, Green, Blue, Alpha;
  int Plain;  // the index without remap colours
  int Remap;  // with them
  const char* Why;
};

TEST(ColourMatcher, FollowsTheRulesForTransparencyExactColoursAndSpecialIndices) {
  const TCase cases[] = {
      {255, 0, 255, 0, 0, 0, "fully transparent"},
      {12, 34, 56, 0, 0, 0, "fully transparent, whatever its colour"},
      {0, 0, 255, 127, 0, 0, "alpha below 128 is transparent"},
      {0, 0, 255, 128, 70, 20, "alpha 128 is opaque"},
      {255, 0, 255, 255, 50, 50, "the transparent index's colour, opaque: the nearest other"},
      {0, 0, 0, 255, 1, 1, "exactly the shadow colour, which no ordinary index holds"},
      {1, 1, 1, 255, 5, 5, "next to the shadow colour: the nearest ordinary index"},
      {255, 0, 0, 255, 16, 16, "exactly a remap colour no ordinary index holds"},
      {254, 0, 0, 255, 40, 16, "next to a remap colour: a remap index only with remap colours"},
      {0, 0, 255, 255, 70, 20, "a remap colour an ordinary index holds too"},
      {0, 255, 0, 255, 60, 60, "two ordinary indices of one colour: the lower"},
      {200, 200, 200, 255, 2, 17, "the common colour: the lowest index, a remap one first"},
      {0, 110, 0, 255, 100, 100, "nearest to two indices of one colour: the lower"},
      {20, 20, 60, 255, 90, 90, "dark blue: the blue, not the grey plain RGB finds nearer"},
  };
  const std::array<TColor, kPaletteSize> colours = RulesPalette();
  TColourMatcher plain(colours);
  TColourMatcher remap(colours, {.Remap = true});
  for (int round = 0; round < 2; ++round) {  // the second round answers from what was found
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Why);
      EXPECT_EQ(plain.IndexOf(c.Red, c.Green, c.Blue, c.Alpha), c.Plain);
      EXPECT_EQ(plain.IndexBySearchingAll(c.Red, c.Green, c.Blue, c.Alpha), c.Plain);
      EXPECT_EQ(remap.IndexOf(c.Red, c.Green, c.Blue, c.Alpha), c.Remap);
      EXPECT_EQ(remap.IndexBySearchingAll(c.Red, c.Green, c.Blue, c.Alpha), c.Remap);
    }
  }
}

// A palette of random colours with some repeated, as game palettes repeat a few.
std::array<TColor, kPaletteSize> RandomPalette(std::mt19937& random) {
  std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
  std::array<TColor, kPaletteSize> colours{};
  for (TColor& c : colours) c = colour(random);
  for (int i = 0; i < 20; ++i) colours[random() % kPaletteSize] = colours[random() % kPaletteSize];
  return colours;
}

// The grid of candidates and the table of colours found must never change an answer: on random
// palettes and random colours (enough that colours meet in the table's slots and push each other
// out), every answer is the full search's, and so is every answer for a point in DIN99o, in the box
// of sRGB colours and beyond it.
TEST(ColourMatcher, TheCachesGiveTheFullSearchsAnswers) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_real_distribution<float> l(-10, 110), ab(-50, 50);
  for (int palette = 0; palette < 3; ++palette) {
    const std::array<TColor, kPaletteSize> colours = RandomPalette(random);
    for (const bool remap : {false, true}) {
      SCOPED_TRACE("palette " + std::to_string(palette) + (remap ? " with remap colours" : ""));
      TColourMatcher matcher(colours, {.Remap = remap});
      int wrong = 0;
      for (int i = 0; i < 30000; ++i) {
        const int r = byte(random), g = byte(random), b = byte(random);
        const TColor colour = i % 50 == 0 ? colours[random() % kPaletteSize] : RGBColour(r, g, b);
        const uint8_t red = RedOf(colour), green = GreenOf(colour), blue = BlueOf(colour);
        wrong += matcher.IndexOf(red, green, blue, 255) !=
                 matcher.IndexBySearchingAll(red, green, blue, 255);
        const TDin99 point{l(random), ab(random), ab(random)};
        wrong += matcher.NearestTo(point) != matcher.NearestBySearchingAll(point);
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
