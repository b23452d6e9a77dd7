#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "document/FloodFill.h"
#include "tests/support/ShpFixture.h"

namespace {

// What a fill's spans must say about the canvas it changed: they are runs of one column inside
// the canvas, no pixel is in two of them (each is written once), together they are exactly the
// pixels that changed, and the box is the smallest that holds them.
void ExpectSpansDescribe(const TFilledRegion& region, const T_SHP_Canvas& before,
                         const T_SHP_Canvas& after) {
  T_SHP_Canvas covered(before.Width(), before.Height());
  int left = before.Width(), right = 0, top = before.Height(), bottom = 0;
  for (const TColumnSpan& s : region.Spans) {
    ASSERT_TRUE(s.X >= 0 && s.X < before.Width() && s.Top >= 0 && s.Top < s.Bottom &&
                s.Bottom <= before.Height())
        << s.X << " " << s.Top << ".." << s.Bottom;
    for (int y = s.Top; y < s.Bottom; ++y) {
      ASSERT_EQ(covered[s.X][y], 0) << "written twice: " << s.X << "," << y;
      covered[s.X][y] = 1;
    }
    left = std::min(left, s.X);
    right = std::max(right, s.X + 1);
    top = std::min(top, s.Top);
    bottom = std::max(bottom, s.Bottom);
  }
  for (int x = 0; x < before.Width(); ++x)
    for (int y = 0; y < before.Height(); ++y)
      ASSERT_EQ(covered[x][y] == 1, before[x][y] != after[x][y]) << x << "," << y;
  if (region.IsEmpty()) {
    EXPECT_TRUE(region.Box.IsEmpty());
    return;
  }
  EXPECT_EQ(region.Box, (TRect{left, top, right, bottom}));
}

struct TFillCase {
  const char* Name;
  std::vector<std::string> Rows;
  int X, Y;
  std::vector<std::string> Expected;  // the canvas after filling with 9
};
void PrintTo(const TFillCase& c, std::ostream* os) { *os << c.Name; }

class FloodFillTable : public ::testing::TestWithParam<TFillCase> {};

TEST_P(FloodFillTable, FillsTheRegionAndSaysWhichRunsItWrote) {
  const TFillCase& c = GetParam();
  T_SHP_Canvas canvas = CanvasOf(c.Rows);
  const T_SHP_Canvas before = canvas;
  const TFilledRegion region = FillRegion(canvas, c.X, c.Y, 9);
  EXPECT_EQ(canvas, CanvasOf(c.Expected));
  ExpectSpansDescribe(region, before, canvas);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, FloodFillTable,
    ::testing::Values(
        TFillCase{"UniformFromCentre", {"000", "000", "000"}, 1, 1, {"999", "999", "999"}},
        // Corner contact does not connect: only the start's own cell changes.
        TFillCase{"DiagonalContact", {"01", "10"}, 0, 0, {"91", "10"}},
        TFillCase{"DiagonalContactOther", {"01", "10"}, 1, 0, {"09", "10"}},
        // Other indices bound the region; the walk goes round the wall.
        TFillCase{"AroundAWall", {"000", "110", "000"}, 0, 0, {"999", "119", "999"}},
        // Runs of a column that meet the region only through another column, above and below.
        TFillCase{"BackUpAColumn",
                  {"0010", "0110", "0000", "1101"},
                  3,
                  0,
                  {"9919", "9119", "9999", "1191"}},
        TFillCase{"SinglePixelFrame", {"5"}, 0, 0, {"9"}},
        // A start that already holds the fill's index changes nothing.
        TFillCase{"AlreadyTheFillIndex", {"909"}, 0, 0, {"909"}},
        // A start outside the canvas changes nothing, on every side.
        TFillCase{"OutsideLeft", {"00"}, -1, 0, {"00"}},
        TFillCase{"OutsideRight", {"00"}, 2, 0, {"00"}},
        TFillCase{"OutsideAbove", {"00"}, 0, -1, {"00"}},
        TFillCase{"OutsideBelow", {"00"}, 0, 1, {"00"}}),
    [](const ::testing::TestParamInfo<TFillCase>& info) { return std::string(info.param.Name); });

// The nested walk the fill stands for, on small canvases only: the region it reaches is the oracle.
void NestedWalk(T_SHP_Canvas& canvas, int x, int y, uint8_t target, uint8_t colour) {
  if (!(x >= 0 && x < canvas.Width() && y >= 0 && y < canvas.Height())) return;
  if (canvas[x][y] != target) return;
  canvas[x][y] = colour;
  NestedWalk(canvas, x - 1, y, target, colour);
  NestedWalk(canvas, x + 1, y, target, colour);
  NestedWalk(canvas, x, y - 1, target, colour);
  NestedWalk(canvas, x, y + 1, target, colour);
}

struct TRandomShape {
  const char* Name;
  int MaxWidth;
  int MaxHeight;
  int WallOneIn;  // on average one pixel in this many is a wall of another index
  int Rounds;
};
void PrintTo(const TRandomShape& c, std::ostream* os) { *os << c.Name; }

class FloodFillModel : public ::testing::TestWithParam<TRandomShape> {};

// Small crowded canvases give many short runs and odd shapes; tall sparse ones give runs long
// enough to be compared a word and more at a time, with their ends at every offset.
TEST_P(FloodFillModel, FillsTheSameRegionAsTheNestedWalk) {
  const TRandomShape& shape = GetParam();
  std::mt19937 random(12345);
  for (int round = 0; round < shape.Rounds; ++round) {
    const int width = 1 + static_cast<int>(random() % shape.MaxWidth);
    const int height = 1 + static_cast<int>(random() % shape.MaxHeight);
    T_SHP_Canvas canvas(width, height);
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        canvas[x][y] = random() % shape.WallOneIn ? 0 : static_cast<uint8_t>(1 + random() % 2);
    const int sx = static_cast<int>(random() % width);
    const int sy = static_cast<int>(random() % height);

    const T_SHP_Canvas before = canvas;
    T_SHP_Canvas expected = canvas;
    NestedWalk(expected, sx, sy, canvas[sx][sy], 7);
    const TFilledRegion region = FillRegion(canvas, sx, sy, 7);
    ASSERT_EQ(canvas, expected) << "round " << round;
    ExpectSpansDescribe(region, before, canvas);
    if (HasFatalFailure()) FAIL() << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Canvases, FloodFillModel,
                         ::testing::Values(TRandomShape{"Crowded", 9, 7, 3, 200},
                                           TRandomShape{"TallAndSparse", 12, 150, 25, 100}),
                         [](const ::testing::TestParamInfo<TRandomShape>& info) {
                           return std::string(info.param.Name);
                         });

// A region the size of a large frame is filled without nesting a call per pixel, one run per
// column.
TEST(FloodFill, FillsALargeFrameWhollyOneRunPerColumn) {
  const int side = 2048;
  T_SHP_Canvas canvas(side, side);
  const TFilledRegion region = FillRegion(canvas, side / 2, side / 3, 1);
  EXPECT_EQ(region.Spans.size(), static_cast<std::size_t>(side));
  EXPECT_EQ(region.Box, (TRect{0, 0, side, side}));
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 1) << i;
}

// The address space this process has mapped now, in bytes; 0 when it cannot be told.
[[maybe_unused]] rlim_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0)
      return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

// Ends the process with `code`, saying why on standard error.
[[maybe_unused]] [[noreturn]] void End(int code, const char* reason) {
  std::fprintf(stderr, "%s\n", reason);
  std::fflush(stderr);
  std::_Exit(code);
}

// Fills `canvas` from its corner with the address space held to 2 MiB more than is mapped now, and
// ends the process: code 0 when the fill failed for want of memory and left the canvas as
// `before`; otherwise 1.
[[maybe_unused]] [[noreturn]] void FillWithAlmostNoMemoryLeft(T_SHP_Canvas& canvas,
                                                              const T_SHP_Canvas& before) {
  rlimit tight{};
  if (getrlimit(RLIMIT_AS, &tight) != 0) End(1, "cannot read the address-space limit");
  const rlim_t mapped = MappedBytes();
  if (mapped == 0) End(1, "cannot tell how much address space is mapped");
  tight.rlim_cur = mapped + 2 * 1024 * 1024;
  if (setrlimit(RLIMIT_AS, &tight) != 0) End(1, "cannot limit the address space");
  try {
    FillRegion(canvas, 0, 0, 7);
  } catch (const std::bad_alloc&) {
    if (canvas == before) End(0, "");
    End(1, "the failed fill left pixels changed");
  }
  End(1, "the fill found the memory it needed; the test shows nothing");
}

// A fill whose run list cannot grow any more puts every pixel it wrote back before it fails, so
// a failed fill leaves the frame exactly as it was.
//
// The fill runs in a fresh process of this program (the thread-safe death-test style starts one
// and runs only this test in it): a limit on the address space says nothing in a process that
// already holds reserved but unused memory, such as the heaps that earlier tests' threads left
// behind, which the allocator falls back on when its own heap cannot grow. A forked child would
// inherit them.
TEST(FloodFill, RunningOutOfMemoryPartWayLeavesTheCanvasAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves its memory up front; a limit cannot bite";
#else
  // Rows of index 0 joined by column 0, walls of 1 between them: one run per pixel of each row,
  // half a million runs, far more than the memory left to the process.
  const int side = 1000;
  T_SHP_Canvas canvas(side, side);
  for (int x = 1; x < side; ++x)
    for (int y = 1; y < side; y += 2) canvas[x][y] = 1;
  const T_SHP_Canvas before = canvas;

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FillWithAlmostNoMemoryLeft(canvas, before), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
