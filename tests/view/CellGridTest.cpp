#include <gtest/gtest.h>

#include <vector>

#include "view/CellGrid.h"

TEST(CellGrid, ShadeStandsOutFromLightAndDarkCells) {
  EXPECT_EQ(CellGridShade(0xFFFFFFFFu), 0xFF7F7F7Fu);
  EXPECT_EQ(CellGridShade(0xFF000000u), 0xFF7F7F7Fu);
  EXPECT_EQ(CellGridShade(0xFF20C040u), 0xFF106020u);  // light enough: darkened
  EXPECT_EQ(CellGridShade(0xFF2010A0u), 0xFF8F87CFu);  // dark: lightened
}

// Cells of 3 x 2 at the given zoom, starting at frame cell (x0, y0); every pixel of a grid line is
// shaded, all others keep the cell colour.
TEST(CellGrid, LinesLieBetweenCellsFromZoomFourOn) {
  struct Case {
    int zoom, x0, y0;
  };
  const Case cases[] = {{4, 0, 0}, {5, 2, 0}, {8, 0, 3}, {3, 0, 0}, {1, 4, 4}};
  const TScreenPixel cell = 0xFF204060u;
  for (const Case& c : cases) {
    SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " from (" + std::to_string(c.x0) + ", " +
                 std::to_string(c.y0) + ")");
    const TRect range{c.x0, c.y0, c.x0 + 3, c.y0 + 2};
    const int width = 3 * c.zoom, height = 2 * c.zoom;
    std::vector<TScreenPixel> block(static_cast<std::size_t>(width * height), cell);
    DrawCellGrid(range, c.zoom, block.data(), width);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool line = c.zoom >= 4 && ((x % c.zoom == 0 && c.x0 + x / c.zoom > 0) ||
                                          (y % c.zoom == 0 && c.y0 + y / c.zoom > 0));
        EXPECT_EQ(block[static_cast<std::size_t>(y * width + x)], line ? CellGridShade(cell) : cell)
            << "(" << x << ", " << y << ")";
      }
  }
}
