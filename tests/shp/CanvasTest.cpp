#include <gtest/gtest.h>

#include "shp/Canvas.h"

TEST(Canvas, ResetClearsEveryPixelAndKeepsColumnsContiguous) {
  T_SHP_Canvas canvas(3, 2);
  canvas[2][1] = 7;
  canvas[0][0] = 9;
  EXPECT_EQ(canvas[0] + 2, canvas[1]);  // column 1 starts right after column 0's two rows
  canvas.Reset(2, 4);
  ASSERT_EQ(canvas.Width(), 2);
  ASSERT_EQ(canvas.Height(), 4);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas[x][y], 0) << x << "," << y;
}

TEST(Canvas, HoldsABoxOnlyWhenEveryEdgeLiesOnIt) {
  const T_SHP_Canvas canvas(4, 3);
  struct Case {
    TRect box;
    bool held;
  };
  const Case cases[] = {
      {{0, 0, 4, 3}, true},    // the whole canvas
      {{1, 1, 2, 2}, true},    // one pixel
      {{4, 3, 4, 3}, true},    // empty, at the far corner
      {{-1, 0, 2, 2}, false},  // left of the canvas
      {{0, -1, 2, 2}, false},  // above it
      {{0, 0, 5, 3}, false},   // one column too many
      {{0, 0, 4, 4}, false},   // one row too many
      {{3, 0, 2, 3}, false},   // right edge before the left
      {{0, 2, 4, 1}, false},   // bottom edge before the top
  };
  for (const Case& c : cases)
    EXPECT_EQ(canvas.Holds(c.box), c.held)
        << c.box.Left << "," << c.box.Top << " - " << c.box.Right << "," << c.box.Bottom;
}

TEST(Canvas, NegativeOrZeroSizesHoldNoPixels) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -1}}) {
    T_SHP_Canvas canvas(w, h);
    EXPECT_FALSE(canvas.HasPixels()) << w << "x" << h;
    EXPECT_EQ(canvas.ByteCount(), 0u);
  }
}
