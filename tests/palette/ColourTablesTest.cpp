/*
 * Checks the conversion of red, green and blue components to colour and grey tables. The first two
 * tests pin down the single steps, grey averaging and the scaling of bundle components. The third
 * runs a whole palette through both, and the last reads the built-in fallback tables, whose
 * components are not scaled. In the palette test each grey comes from the colour after scaling, so
 * the order of the two steps matters.
 */
#include <gtest/gtest.h>

#include "palette/ColourTables.h"

namespace {
struct TTriple {
  uint8_t r, g, b;
};
}  // namespace

// The sum is divided by 3 and rounded to nearest: 1 + 1 + 0 gives 0.67, so 1, while 4 + 0 + 0
// gives 1.33, also 1.
TEST(ColourTables, GreyIsTheRoundedAverageInAnyOrder) {
  struct Case {
    TTriple in;
    uint8_t grey;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},    {{1, 0, 0}, 0},    {{1, 1, 0}, 1},         {{255, 255, 255}, 255},
      {{0, 8, 220}, 76}, {{220, 0, 8}, 76}, {{51, 69, 171}, 97},    {{0, 4, 252}, 85},
      {{4, 0, 0}, 1},    {{4, 4, 0}, 3},    {{254, 255, 255}, 255},
  };
  for (const Case& c : cases) {
    // The unary plus makes the stream print a number where uint8_t would print a character.
    EXPECT_EQ(GreyLevel(c.in.r, c.in.g, c.in.b), c.grey)
        << +c.in.r << "," << +c.in.g << "," << +c.in.b;
    EXPECT_EQ(GreyColour(c.in.r, c.in.g, c.in.b), RGBColour(c.grey, c.grey, c.grey));
  }
}

// The product keeps its low 8 bits: 65 * 4 = 260 becomes 4, and 255 * 4 = 1020 becomes 252.
TEST(ColourTables, BundleComponentsScaleByFourAndWrapAbove63) {
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},  {1, 4},     {63, 252}, {64, 0},
                                               {65, 4}, {127, 252}, {128, 0},  {255, 252}};
  for (auto [in, out] : cases) EXPECT_EQ(ScaleBundleComponent(in), out) << +in;
}

TEST(ColourTables, BundlePaletteFillsBothTablesEntryByEntry) {
  // Zero-initialised, so entries not set below, such as 4, must come out black in both tables.
  TPaletteBytes palette{};
  auto set = [&](int i, TTriple t) {
    palette[3 * i] = t.r;
    palette[3 * i + 1] = t.g;
    palette[3 * i + 2] = t.b;
  };
  set(0, {63, 63, 63});
  set(1, {64, 65, 127});
  set(2, {1, 0, 0});
  set(3, {1, 1, 0});
  set(200, {10, 20, 30});  // red, green, blue in that byte order
  set(255, {0, 0, 63});

  const TColourTables t = TablesFromBundlePalette(palette);
  EXPECT_EQ(t.Colours[0], RGBColour(252, 252, 252));
  EXPECT_EQ(t.Greys[0], RGBColour(252, 252, 252));
  EXPECT_EQ(t.Colours[1], RGBColour(0, 4, 252));
  EXPECT_EQ(t.Greys[1], RGBColour(85, 85, 85));
  EXPECT_EQ(t.Colours[2], RGBColour(4, 0, 0));
  // Averaging before scaling would round 1/3 down to 0; scaling first gives 4/3, hence 1.
  EXPECT_EQ(t.Greys[2], RGBColour(1, 1, 1));
  EXPECT_EQ(t.Colours[3], RGBColour(4, 4, 0));
  EXPECT_EQ(t.Greys[3], RGBColour(3, 3, 3));
  EXPECT_EQ(t.Colours[4], RGBColour(0, 0, 0));
  EXPECT_EQ(t.Greys[4], RGBColour(0, 0, 0));
  EXPECT_EQ(t.Colours[200], RGBColour(40, 80, 120));
  EXPECT_EQ(t.Greys[200], RGBColour(80, 80, 80));
  EXPECT_EQ(t.Colours[255], RGBColour(0, 0, 252));
  EXPECT_EQ(t.Greys[255], RGBColour(84, 84, 84));
}

TEST(ColourTables, FallbackPaletteHasItsKnownEntries) {
  const TColourTables& t = FallbackTables();
  EXPECT_EQ(t.Colours[0], RGBColour(0, 8, 220));
  EXPECT_EQ(t.Greys[0], RGBColour(76, 76, 76));
  EXPECT_EQ(t.Colours[1], RGBColour(51, 69, 171));
  EXPECT_EQ(t.Greys[1], RGBColour(97, 97, 97));
  EXPECT_EQ(t.Colours[255], RGBColour(228, 121, 35));
  EXPECT_EQ(t.Greys[255], RGBColour(128, 128, 128));
  // Components are used as drawn, not scaled: values above 252 occur.
  bool above252 = false;
  for (TColor c : t.Colours) above252 |= RedOf(c) > 252 || GreenOf(c) > 252 || BlueOf(c) > 252;
  EXPECT_TRUE(above252);
}
