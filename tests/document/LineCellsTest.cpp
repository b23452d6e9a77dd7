// The cells of a straight line: exact cells for lines whose cells are known, and for every line
// within a range the properties a drag relies on (no gap, no detour, the ends included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/LineCells.h"

namespace {

std::vector<TLineCell> Cells(std::initializer_list<TLineCell> cells) { return cells; }

TEST(LineCells, KnownLines) {
  struct TCase {
    int64_t X0, Y0, X1, Y1;
    std::vector<TLineCell> Expected;
  };
  const TCase cases[] = {
      {3, 4, 3, 4, Cells({{3, 4}})},                                      // one cell
      {0, 0, 3, 0, Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}})},              // along a row
      {2, 5, 2, 2, Cells({{2, 5}, {2, 4}, {2, 3}, {2, 2}})},              // up a column
      {0, 0, 3, 3, Cells({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},              // a diagonal
      {0, 0, -2, 2, Cells({{0, 0}, {-1, 1}, {-2, 2}})},                   // the other diagonal
      {0, 0, 3, 1, Cells({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},              // shallow
      {3, 1, 0, 0, Cells({{3, 1}, {2, 1}, {1, 0}, {0, 0}})},              // the same, backwards
      {1, 0, 2, 3, Cells({{1, 0}, {1, 1}, {2, 2}, {2, 3}})},              // steep
      {-5, -1, -2, -2, Cells({{-5, -1}, {-4, -1}, {-3, -2}, {-2, -2}})},  // outside any frame
      // Ties go towards the end of the walk.
      {0, 0, 4, 2, Cells({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}})},
      {4, 2, 0, 0, Cells({{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}})},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LineCells(c.X0, c.Y0, c.X1, c.Y1), c.Expected)
        << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1;
}

// Every line between cells of a small square: it starts and ends at its ends, takes one cell per
// step of the longer axis, each step to a neighbour that moves along the longer axis, and every
// cell is within half a cell of the exact line on the shorter axis.
TEST(LineCells, EveryLineIsGaplessAndHugsTheExactLine) {
  for (int64_t x0 = -3; x0 <= 3; ++x0)
    for (int64_t y0 = -3; y0 <= 3; ++y0)
      for (int64_t x1 = -4; x1 <= 4; ++x1)
        for (int64_t y1 = -4; y1 <= 4; ++y1) {
          SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1);
          const std::vector<TLineCell> cells = LineCells(x0, y0, x1, y1);
          const int64_t dx = x1 - x0, dy = y1 - y0;
          const bool xMajor = std::llabs(dx) >= std::llabs(dy);
          ASSERT_EQ(cells.size(),
                    static_cast<std::size_t>(std::max(std::llabs(dx), std::llabs(dy)) + 1));
          EXPECT_EQ(cells.front(), (TLineCell{x0, y0}));
          EXPECT_EQ(cells.back(), (TLineCell{x1, y1}));
          for (std::size_t i = 0; i < cells.size(); ++i) {
            const TLineCell& c = cells[i];
            if (i > 0) {
              const TLineCell& p = cells[i - 1];
              EXPECT_LE(std::llabs(c.X - p.X), 1);
              EXPECT_LE(std::llabs(c.Y - p.Y), 1);
              EXPECT_EQ(xMajor ? std::llabs(c.X - p.X) : std::llabs(c.Y - p.Y), 1);
            }
            // Distance on the shorter axis from the exact line, scaled by the longer length.
            const int64_t off =
                xMajor ? (c.Y - y0) * dx - (c.X - x0) * dy : (c.X - x0) * dy - (c.Y - y0) * dx;
            const int64_t longer = xMajor ? std::llabs(dx) : std::llabs(dy);
            EXPECT_LE(2 * std::llabs(off), longer);
          }
        }
}

TEST(LineCells, TheWalkStopsWhenAsked) {
  std::vector<TLineCell> seen;
  WalkLine(0, 0, 1000000000, 0, [&seen](int64_t x, int64_t y) {
    seen.push_back({x, y});
    return x < 2;
  });
  EXPECT_EQ(seen, Cells({{0, 0}, {1, 0}, {2, 0}}));
}

TEST(LineCells, LinesWhoseEndsLieBeyondOneEdgeMissTheArea) {
  struct TCase {
    int64_t X0, Y0, X1, Y1;
    bool MayMeet;
  };
  const TCase cases[] = {
      {-1, 0, -9, 7, false}, {10, 0, 12, 7, false}, {0, -1, 9, -5, false},
      {0, 8, 9, 20, false},  {2, 2, 50, 2, true},   {-1, 3, 10, 3, true},
      {-1, -1, 10, 8, true}, {9, 7, 9, 7, true},    {-3, 2, 2, -3, true},  // misses, not refused
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LineMayMeet(c.X0, c.Y0, c.X1, c.Y1, 10, 8), c.MayMeet)
        << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1;
}

}  // namespace
