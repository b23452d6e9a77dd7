#include <gtest/gtest.h>

#include <cstddef>

#include "document/ShadowFrame.h"

namespace {

TEST(HoldsOnlyShadow, AnyIndexAboveOneSpoilsIt) {
  T_SHP_Canvas canvas(4, 3);
  EXPECT_TRUE(HoldsOnlyShadow(canvas));
  canvas[1][2] = 1;
  EXPECT_TRUE(HoldsOnlyShadow(canvas));
  // The last pixel of the last column counts as much as the first.
  canvas[3][2] = 2;
  EXPECT_FALSE(HoldsOnlyShadow(canvas));
  canvas[3][2] = 255;  // an unsigned comparison: 255 is above 1
  EXPECT_FALSE(HoldsOnlyShadow(canvas));
  EXPECT_TRUE(HoldsOnlyShadow(T_SHP_Canvas(0, 5))) << "a frame without pixels";
  EXPECT_TRUE(HoldsOnlyShadow(T_SHP_Canvas(5, 0)));
}

// The pixels are looked at several at a time with a tail one by one: an index above 1 anywhere,
// in any bit, must be seen.
TEST(HoldsOnlyShadow, SeesAnIndexAboveOneAtEveryPlace) {
  T_SHP_Canvas canvas(4, 5);  // two words of eight and a tail of four
  for (std::size_t at = 0; at < canvas.ByteCount(); ++at)
    for (const int index : {1, 2, 128, 255}) {
      canvas.Data()[at] = static_cast<TPaletteIndex>(index);
      EXPECT_EQ(HoldsOnlyShadow(canvas), index == 1) << "index " << index << " at byte " << at;
      canvas.Data()[at] = 1;
    }
}

TEST(ShadowFrameRule, SecondHalfFramesPairWithTheFrameHalfTheCountBefore) {
  struct Case {
    int frame, count;
    bool candidate;
    int paired;
  };
  const Case cases[] = {
      {0, 0, true, 0},     // a document without frames
      {-1, 0, false, -1},  // no document: the next-frame step leaves frame -1
      {0, 1, true, 0},     // a single frame pairs with itself
      {1, 4, false, -1},  {2, 4, true, 0}, {3, 4, true, 1}, {1, 5, false, -1},
      {2, 5, true, 0},    {3, 5, true, 1}, {4, 5, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " of " << c.count);
    EXPECT_EQ(MayBeShadowFrame(c.frame, c.count), c.candidate);
    EXPECT_EQ(PairedFrameOf(c.frame, c.count), c.paired);
  }
}

}  // namespace
