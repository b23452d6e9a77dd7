#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/CellGrid.h"

namespace {

TEST(CellGrid, ShadeStandsOutFromLightAndDarkCells) {
  EXPECT_EQ(CellGridShade(0xFFFFFFFFu), 0xFF7F7F7Fu);
  EXPECT_EQ(CellGridShade(0xFF000000u), 0xFF7F7F7Fu);
  EXPECT_EQ(CellGridShade(0xFF20C040u), 0xFF106020u);  // light enough: darkened
  EXPECT_EQ(CellGridShade(0xFF2010A0u), 0xFF8F87CFu);  // dark: lightened
}

// A block of cells drawn at a zoom, and the grid drawn over it by hand: '#' a line pixel, '.' a
// pixel that keeps the cell colour.
struct TGridCase {
  const char* Name;
  TRect Range;  // the frame cells the block shows
  int Zoom;
  std::vector<std::string> Picture;
};
void PrintTo(const TGridCase& c, std::ostream* os) { *os << c.Name; }

class CellGridPicture : public ::testing::TestWithParam<TGridCase> {};

// The block is drawn into rows two pixels wider than it, so a line drawn past its right edge
// shows up in the margin.
TEST_P(CellGridPicture, LinesLieBetweenCellsButNotOnTheFramesEdges) {
  const TGridCase& c = GetParam();
  const TScreenPixel cell = 0xFF204060u;
  const int width = c.Range.Width() * c.Zoom, height = c.Range.Height() * c.Zoom;
  ASSERT_EQ(static_cast<int>(c.Picture.size()), height);
  const int stride = width + 2;
  std::vector<TScreenPixel> block(static_cast<std::size_t>(stride * height), cell);
  DrawCellGrid(c.Range, c.Zoom, block.data(), stride);

  std::vector<std::string> drawn;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < stride; ++x) {
      const TScreenPixel pixel = block[static_cast<std::size_t>(y * stride + x)];
      row += pixel == cell ? '.' : pixel == CellGridShade(cell) ? '#' : '?';
    }
    drawn.push_back(row);
  }
  std::vector<std::string> expected;
  for (const std::string& row : c.Picture) expected.push_back(row + "..");
  EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CellGridPicture,
    ::testing::Values(
        // From the frame's top left corner: no line along its top or left edge.
        TGridCase{"Zoom4AtTheCorner",
                  {0, 0, 3, 2},
                  4,
                  {"....#...#...", "....#...#...", "....#...#...", "....#...#...", "############",
                   "....#...#...", "....#...#...", "....#...#..."}},
        // Starting in column 2: the block's first column is a line, its first row is not.
        TGridCase{"Zoom5FromColumnTwo",
                  {2, 0, 4, 2},
                  5,
                  {"#....#....", "#....#....", "#....#....", "#....#....", "#....#....",
                   "##########", "#....#....", "#....#....", "#....#....", "#....#...."}},
        // Starting in row 3: the block's first row is a line, its first column is not.
        TGridCase{"Zoom8FromRowThree",
                  {0, 3, 2, 4},
                  8,
                  {"################", "........#.......", "........#.......", "........#.......",
                   "........#.......", "........#.......", "........#.......", "........#......."}},
        TGridCase{"Zoom4OneCellInside", {5, 5, 6, 6}, 4, {"####", "#...", "#...", "#..."}},
        // Below zoom 4 lines would hide too much of each cell: none is drawn.
        TGridCase{"Zoom3NoLines",
                  {1, 1, 3, 3},
                  3,
                  {"......", "......", "......", "......", "......", "......"}}),
    [](const ::testing::TestParamInfo<TGridCase>& info) { return std::string(info.param.Name); });

}  // namespace
