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

TEST(Canvas, NegativeOrZeroSizesHoldNoPixels) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -1}}) {
    T_SHP_Canvas canvas(w, h);
    EXPECT_FALSE(canvas.HasPixels()) << w << "x" << h;
    EXPECT_EQ(canvas.ByteCount(), 0u);
  }
}
