#include <gtest/gtest.h>

#include <climits>

#include "palette/PaletteGrid.h"

TEST(PaletteGrid, EvenSizeGivesTenPixelCellsWithoutOverlap) {
  for (int i = 0; i < 256; ++i) {
    const int col = i / 32, row = i % 32;
    EXPECT_EQ(GridCell(i, 80, 320), (TRect{col * 10, row * 10, col * 10 + 10, row * 10 + 10})) << i;
  }
}

// 79 x 295: cells of 9.875 x 9.21875 rounded up to 10 x 10, edges at the ceiling.
TEST(PaletteGrid, UnevenSizeRoundsEdgesUpAndOverlapsRows) {
  for (int col = 0; col < 8; ++col) EXPECT_EQ(GridCell(col * 32, 79, 295).Left, col * 10);
  EXPECT_EQ(GridCell(7 * 32, 79, 295).Right, 80);  // one pixel beyond the box
  EXPECT_EQ(GridCell(1, 79, 295), (TRect{0, 10, 10, 20}));
  EXPECT_EQ(GridCell(2, 79, 295), (TRect{0, 19, 10, 29}));  // covers row 1's last pixel row
  EXPECT_EQ(GridCell(16, 79, 295), (TRect{0, 148, 10, 158}));
  EXPECT_EQ(GridCell(31, 79, 295), (TRect{0, 286, 10, 296}));
  EXPECT_EQ(GridCell(255, 79, 295), (TRect{70, 286, 80, 296}));
  for (int i = 0; i < 256; ++i) {
    const TRect c = GridCell(i, 79, 295);
    EXPECT_EQ(c.Right - c.Left, 10) << i;
    EXPECT_EQ(c.Bottom - c.Top, 10) << i;
  }
}

TEST(PaletteGrid, ClickMapsByTruncationAndClampsOutsideTheGrid) {
  struct Case {
    int x, y, w, h, index;
  };
  const Case cases[] = {
      {0, 0, 80, 320, 0},
      {15, 25, 80, 320, 34},  // column 1, row 2
      {79, 319, 80, 320, 255},
      {-9, 50, 80, 320, 5},   // left of the grid by less than a cell: still column 0
      {-10, 50, 80, 320, 0},  // exactly one cell to the left: column -1, clamped
      {-11, 100, 80, 320, 0},
      {0, 320, 80, 320, 32},  // just below column 0 wraps into column 1
      {0, -5, 80, 320, 0},
      {80, 100, 80, 320, 255},  // right of the grid
      {5, 2000, 80, 320, 200},  // far below column 0: row 200
      // Boundaries that must not be blurred by rounding.
      {3, 0, 12, 32, 64},  // 8*3/12 is exactly 2
      {2, 0, 12, 32, 32},
      {10, 0, 79, 295, 32},  // 80/79
      {9, 0, 79, 295, 0},    // 72/79
      {0, 19, 79, 295, 2},   // 608/295
      {0, 18, 79, 295, 1},   // 576/295
      {INT_MAX, INT_MAX, 1, 1, 255},
      {INT_MIN, INT_MIN, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridIndexAt(c.x, c.y, c.w, c.h), c.index)
        << c.x << "," << c.y << " in " << c.w << "x" << c.h;
}

TEST(PaletteGrid, GridWithoutAreaHasNothingToHit) {
  EXPECT_EQ(GridIndexAt(0, 0, 0, 320), -1);
  EXPECT_EQ(GridIndexAt(0, 0, 80, 0), -1);
}

TEST(PaletteGrid, SpecialIndicesAreNamed) {
  const std::pair<int, const char*> cases[] = {{0, "trans"},  {1, "shadow"}, {2, ""},  {15, ""},
                                               {16, "remap"}, {31, "remap"}, {32, ""}, {255, ""}};
  for (auto [index, name] : cases) {
    EXPECT_EQ(SpecialIndexName(index), name) << index;
    EXPECT_EQ(IsSpecialIndex(index), *name != '\0') << index;
  }
}
