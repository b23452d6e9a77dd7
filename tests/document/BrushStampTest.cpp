#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "document/BrushStamp.h"

namespace {

struct TStampCase {
  int32_t Size;
  int64_t Position;
  int64_t First;
  int64_t Last;  // inclusive, as a user counts the pixels
};

class BrushStampTable : public ::testing::TestWithParam<TStampCase> {};

TEST_P(BrushStampTable, CoversTheExpectedSpan) {
  const TStampCase c = GetParam();
  const TStampSpan span = BrushStampSpan(c.Position, c.Size);
  EXPECT_EQ(span.First, c.First) << "size " << c.Size << " at " << c.Position;
  EXPECT_EQ(span.End, c.Last + 1) << "size " << c.Size << " at " << c.Position;
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, BrushStampTable,
    ::testing::Values(
        // Size 1 is the position itself, odd or even, also outside the frame.
        TStampCase{1, 4, 4, 4}, TStampCase{1, 5, 5, 5}, TStampCase{1, -3, -3, -3},
        TStampCase{1, 0, 0, 0},
        // Size 2: the pointer is the bottom-right pixel.
        TStampCase{2, 5, 4, 5}, TStampCase{2, 4, 3, 4}, TStampCase{2, 0, -1, 0},
        TStampCase{2, -1, -2, -1},
        // Size 3 starts on an even position: 3 and 4 share a stamp, 5 moves on by two.
        TStampCase{3, 3, 2, 4}, TStampCase{3, 4, 2, 4}, TStampCase{3, 5, 4, 6},
        TStampCase{3, 0, -2, 0}, TStampCase{3, 1, 0, 2}, TStampCase{3, 2, 0, 2},
        // Negative positions follow the same rule.
        TStampCase{3, -1, -2, 0}, TStampCase{3, -2, -4, -2}, TStampCase{3, -3, -4, -2},
        // Odd last column of an even-width frame (width 8): one column beyond the frame.
        TStampCase{3, 7, 6, 8}));

// The rule is "round x - size/2, then round first + size/2, halves to even"; check the exact
// integer arithmetic against the floating-point rounding it stands for over a range of positions.
TEST(BrushStamp, MatchesHalfToEvenRoundingOverARange) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (int32_t size = 2; size <= 3; ++size) {
    const double h = size / 2.0;
    for (int64_t x = -40; x <= 40; ++x) {
      const double first = std::nearbyint(static_cast<double>(x) - h);
      const double last = std::nearbyint(first + h);
      const TStampSpan span = BrushStampSpan(x, size);
      EXPECT_EQ(span.First, static_cast<int64_t>(first)) << "size " << size << " at " << x;
      EXPECT_EQ(span.End, static_cast<int64_t>(last) + 1) << "size " << size << " at " << x;
    }
  }
}

// The stamp must not depend on a rounding mode some other code may have switched to.
TEST(BrushStamp, DoesNotDependOnTheRoundingMode) {
  const int old = std::fegetround();
  std::fesetround(FE_UPWARD);
  const TStampSpan span = BrushStampSpan(3, 3);
  std::fesetround(old);
  EXPECT_EQ(span.First, 2);
  EXPECT_EQ(span.End, 5);
}

}  // namespace
