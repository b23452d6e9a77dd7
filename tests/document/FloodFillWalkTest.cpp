#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/FloodFillWalk.h"

namespace {

using TOrder = std::vector<std::pair<int, int>>;

// Builds a canvas from rows of digits, top row first.
T_SHP_Canvas CanvasOf(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height ? static_cast<int>(rows[0].size()) : 0;
  T_SHP_Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas[x][y] = static_cast<uint8_t>(rows[y][x] - '0');
  return canvas;
}

// Runs the walk writing `colour`, as the fill does, and returns the order pixels were set in.
TOrder Walk(T_SHP_Canvas& canvas, int x, int y, uint8_t colour) {
  TOrder order;
  const uint8_t target =
      (x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height()) ? canvas[x][y] : 0;
  FloodFillWalk(canvas, x, y, target, [&](int px, int py) {
    order.emplace_back(px, py);
    canvas[px][py] = colour;
  });
  return order;
}

struct TFillCase {
  const char* Name;
  std::vector<std::string> Rows;
  int X, Y;
  TOrder Expected;
};

class FloodFillWalkTable : public ::testing::TestWithParam<TFillCase> {};

TEST_P(FloodFillWalkTable, SetsTheRegionInWalkOrder) {
  const TFillCase& c = GetParam();
  T_SHP_Canvas canvas = CanvasOf(c.Rows);
  EXPECT_EQ(Walk(canvas, c.X, c.Y, 9), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, FloodFillWalkTable,
    ::testing::Values(
        // Left first, then right, above, below, each neighbour's walk finished before the next.
        TFillCase{"UniformFromCentre",
                  {"000", "000", "000"},
                  1,
                  1,
                  {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        // Corner contact does not connect: only the start's own cell changes.
        TFillCase{"DiagonalContact", {"01", "10"}, 0, 0, {{0, 0}}},
        TFillCase{"DiagonalContactOther", {"01", "10"}, 1, 0, {{1, 0}}},
        // Other indices bound the region; the walk goes round the wall.
        TFillCase{"AroundAWall",
                  {"000", "110", "000"},
                  0,
                  0,
                  {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        TFillCase{"SinglePixelFrame", {"5"}, 0, 0, {{0, 0}}},
        // A start outside the canvas visits nothing, on every side.
        TFillCase{"OutsideLeft", {"00"}, -1, 0, {}}, TFillCase{"OutsideRight", {"00"}, 2, 0, {}},
        TFillCase{"OutsideAbove", {"00"}, 0, -1, {}}, TFillCase{"OutsideBelow", {"00"}, 0, 1, {}}),
    [](const ::testing::TestParamInfo<TFillCase>& info) { return std::string(info.param.Name); });

// The nested walk the work list stands for, on small canvases only.
void NestedWalk(T_SHP_Canvas& canvas, int x, int y, uint8_t target, uint8_t colour, TOrder& order) {
  if (!(x >= 0 && x < canvas.Width() && y >= 0 && y < canvas.Height())) return;
  if (canvas[x][y] != target) return;
  canvas[x][y] = colour;
  order.emplace_back(x, y);
  NestedWalk(canvas, x - 1, y, target, colour, order);
  NestedWalk(canvas, x + 1, y, target, colour, order);
  NestedWalk(canvas, x, y - 1, target, colour, order);
  NestedWalk(canvas, x, y + 1, target, colour, order);
}

TEST(FloodFillWalk, FollowsTheNestedWalkOnIrregularRegions) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + static_cast<int>(random() % 9);
    const int height = 1 + static_cast<int>(random() % 7);
    T_SHP_Canvas canvas(width, height);
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) canvas[x][y] = static_cast<uint8_t>(random() % 3 ? 0 : 1);
    const int sx = static_cast<int>(random() % width);
    const int sy = static_cast<int>(random() % height);

    T_SHP_Canvas expectedCanvas = canvas;
    TOrder expected;
    NestedWalk(expectedCanvas, sx, sy, canvas[sx][sy], 7, expected);
    const TOrder actual = Walk(canvas, sx, sy, 7);
    ASSERT_EQ(actual, expected) << "round " << round;
    ASSERT_EQ(canvas, expectedCanvas) << "round " << round;
  }
}

// A region the size of a large frame is walked without nesting a call per pixel.
TEST(FloodFillWalk, FillsALargeFrameWholly) {
  const int side = 2048;
  T_SHP_Canvas canvas(side, side);
  std::size_t count = 0;
  FloodFillWalk(canvas, side / 2, side / 2, 0, [&](int x, int y) {
    canvas[x][y] = 1;
    ++count;
  });
  EXPECT_EQ(count, static_cast<std::size_t>(side) * side);
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 1) << i;
}

// A setter that does not change the pixel must not make the walk go round forever.
TEST(FloodFillWalk, StopsWhenTheSetterLeavesThePixel) {
  T_SHP_Canvas canvas(4, 4);
  int calls = 0;
  FloodFillWalk(canvas, 1, 1, 0, [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
