/*
 * Checks how a remap colour is turned into shades and how these are put into the colour tables.
 * The first test pins RemapShade to fixed numbers; the second takes RemapShade as its reference
 * for what WithRemap returns, so it relies on the first for the shades being right.
 */
#include <gtest/gtest.h>

#include "palette/RemapColours.h"

TEST(RemapColours, RampRunsFromTheBaseDownToAQuarterOfIt) {
  struct Case {
    TColor base;
    int index;
    TColor shade;
  };
  // The expected shades fit base * (36 - index) / 20: index 21 gives 15/20, so 200 becomes 150,
  // and index 31 gives 5/20, so 200 becomes 50. At 26 the factor is one half, and 127.5 and 0.5 go
  // up to 128 and 1.
  const Case cases[] = {
      {RGBColour(200, 100, 40), 16, RGBColour(200, 100, 40)},
      {RGBColour(200, 100, 40), 21, RGBColour(150, 75, 30)},
      {RGBColour(200, 100, 40), 31, RGBColour(50, 25, 10)},
      {RGBColour(255, 1, 0), 26, RGBColour(128, 1, 0)},        // halves round up
      {RGBColour(200, 100, 40), 15, RGBColour(200, 100, 40)},  // not a remap index
      {RGBColour(200, 100, 40), 32, RGBColour(200, 100, 40)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemapShade(c.base, c.index), c.shade) << "index " << c.index;
}

TEST(RemapColours, OnlyTheRemapEntriesChangeAndTheirGreysFollow) {
  TColourTables tables;
  for (int i = 0; i < 256; ++i) {
    // Red carries the index, so an entry that landed in another's place would be noticed.
    tables.Colours[i] = RGBColour(static_cast<uint8_t>(i), 7, 9);
    tables.Greys[i] = RGBColour(1, 2, 3);  // not a grey of anything: shows what was kept
  }
  for (const TRemapColour& remap : RemapColours()) {
    SCOPED_TRACE(remap.Name);
    const TColourTables shown = WithRemap(tables, remap.Base);
    for (int i = 0; i < 256; ++i) {
      if (i < kRemapFirst || i > kRemapLast) {
        EXPECT_EQ(shown.Colours[i], tables.Colours[i]) << i;
        EXPECT_EQ(shown.Greys[i], tables.Greys[i]) << i;
        continue;
      }
      const TColor c = RemapShade(remap.Base, i);
      EXPECT_EQ(shown.Colours[i], c) << i;
      EXPECT_EQ(shown.Greys[i], GreyColour(RedOf(c), GreenOf(c), BlueOf(c))) << i;
      // The first remap entry is left out because the entry before it is not part of the ramp.
      if (i > kRemapFirst) {
        const TColor before = shown.Colours[i - 1];
        // Strictly darker, so a remap colour so dark that two neighbouring shades round to the
        // same value would fail here.
        EXPECT_LT(GreyLevel(RedOf(c), GreenOf(c), BlueOf(c)),
                  GreyLevel(RedOf(before), GreenOf(before), BlueOf(before)))
            << "the ramp darkens from 16 to 31";
      }
    }
  }
}
