#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "view/FrameRender.h"

namespace {

TEST(ScreenPixel, MovesRedFromTheLowByteToTheScreenLayout) {
  EXPECT_EQ(ScreenPixelOf(RGBColour(0x12, 0x34, 0x56)), 0xFF123456u);
  const std::array<TColor, 256> colours{RGBColour(1, 2, 3)};
  EXPECT_EQ(ScreenTableOf(colours)[0], 0xFF010203u);
  EXPECT_EQ(ScreenTableOf(colours)[255], 0xFF000000u);
}

struct RangeCase {
  TRect clip;
  int zoom, width, height;
  TRect want;
};

TEST(CellRangeForClip, CoversEveryCellTheClipMeets) {
  const RangeCase cases[] = {
      // A clip on cell boundaries takes in one more column and row (drawn, then clipped away).
      {{8, 8, 16, 16}, 4, 6, 6, {2, 2, 5, 5}},
      // Cells only partly inside the clip are drawn whole.
      {{5, 6, 9, 11}, 4, 10, 10, {1, 1, 3, 3}},
      // The frame's last column and row bound the range.
      {{0, 0, 40, 30}, 1, 40, 30, {0, 0, 40, 30}},
      {{0, 0, 320, 240}, 8, 40, 30, {0, 0, 40, 30}},
      {{0, 0, INT_MAX, INT_MAX}, 1, 40, 30, {0, 0, 40, 30}},
      // Negative clip corners start at the first cell.
      {{-3, -9, 2, 2}, 1, 5, 5, {0, 0, 3, 3}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "clip " << testing::PrintToString(c.clip) << " zoom " << c.zoom);
    EXPECT_EQ(CellRangeForClip(c.clip, c.zoom, c.width, c.height), c.want);
  }
}

// Where no cell is met, all that matters is that the range holds none: the renderer then draws
// nothing.
TEST(CellRangeForClip, MeetsNothingPastTheFrameInAFrameWithoutPixelsOrBelowZoomOne) {
  struct EmptyCase {
    const char* what;
    TRect clip;
    int zoom, width, height;
  };
  const EmptyCase cases[] = {
      {"a clip right of the frame", {50, 0, 60, 10}, 1, 40, 30},
      {"a clip below the frame", {0, 40, 10, 50}, 2, 40, 15},
      {"a frame without columns", {0, 0, 10, 10}, 1, 0, 5},
      {"a frame without rows", {0, 0, 10, 10}, 1, 5, 0},
      {"zoom 0", {0, 0, 10, 10}, 0, 5, 5},
      {"a negative zoom", {0, 0, 10, 10}, -2, 5, 5},
  };
  for (const EmptyCase& c : cases) {
    const TRect range = CellRangeForClip(c.clip, c.zoom, c.width, c.height);
    EXPECT_TRUE(range.IsEmpty()) << c.what << ": " << testing::PrintToString(range);
  }
}

// Renders range of canvas into a buffer with a margin on the right of every row, so that a wrong
// stride or a row written too long shows up in the margin.
struct Rendered {
  static constexpr TScreenPixel kMargin = 0xDEADBEEF;
  int width = 0, height = 0, stride = 0;
  std::vector<TScreenPixel> pixels;
  TScreenPixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * stride + x]; }
  bool MarginUntouched() const {
    for (int y = 0; y < height; ++y)
      for (int x = width; x < stride; ++x)
        if (At(x, y) != kMargin) return false;
    return true;
  }
};

Rendered Render(const TRenderSource& source, const TRect& range, int zoom) {
  Rendered r;
  r.width = range.Width() * zoom;
  r.height = range.Height() * zoom;
  r.stride = r.width + 3;
  r.pixels.assign(static_cast<std::size_t>(r.stride) * r.height, Rendered::kMargin);
  RenderCells(source, range, zoom, r.pixels.data(), r.stride);
  return r;
}

TScreenTable Table(TScreenPixel base) {
  TScreenTable t{};
  for (int i = 0; i < 256; ++i) t[i] = base + static_cast<TScreenPixel>(i);
  return t;
}

T_SHP_Canvas Pattern(int width, int height) {
  T_SHP_Canvas canvas(width, height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) canvas[x][y] = static_cast<uint8_t>(x * 16 + y + 2);
  return canvas;
}

TEST(RenderCells, EveryScreenPixelTakesTheColourOfItsCell) {
  const T_SHP_Canvas canvas = Pattern(6, 5);
  const TScreenTable colours = Table(0xFF000000);
  const TRenderSource source{&canvas, &colours};
  const TRect range{1, 2, 5, 5};  // a part of the frame away from its corner
  for (int zoom : {1, 2, 3, 8}) {
    const Rendered r = Render(source, range, zoom);
    SCOPED_TRACE(zoom);
    for (int sy = 0; sy < r.height; ++sy)
      for (int sx = 0; sx < r.width; ++sx)
        ASSERT_EQ(r.At(sx, sy), colours[canvas[range.Left + sx / zoom][range.Top + sy / zoom]])
            << "screen pixel (" << sx << ", " << sy << ")";
    EXPECT_TRUE(r.MarginUntouched());
  }
}

TEST(RenderCells, BackdropShowsOnlyThroughTransparentPixels) {
  T_SHP_Canvas shadow(3, 2);
  shadow[0][0] = 0;
  shadow[1][0] = 1;
  shadow[2][0] = 0;
  shadow[0][1] = 1;
  shadow[1][1] = 0;
  shadow[2][1] = 7;
  const T_SHP_Canvas backdrop = Pattern(3, 2);
  const TScreenTable colours = Table(0xFF100000);
  const TScreenTable greys = Table(0xFF200000);
  const TRenderSource source{&shadow, &colours, &backdrop, &greys};
  const Rendered r = Render(source, {0, 0, 3, 2}, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) {
      const TScreenPixel want = shadow[x][y] == 0 ? greys[backdrop[x][y]] : colours[shadow[x][y]];
      EXPECT_EQ(r.At(2 * x + 1, 2 * y + 1), want) << "cell (" << x << ", " << y << ")";
    }
}

TEST(RenderCells, EmptyRangeWritesNothing) {
  const T_SHP_Canvas canvas = Pattern(2, 2);
  const TScreenTable colours = Table(0xFF000000);
  std::vector<TScreenPixel> pixels(16, Rendered::kMargin);
  RenderCells({&canvas, &colours}, TRect{0, 1, 2, 1}, 2, pixels.data(), 4);
  RenderCells({&canvas, &colours}, TRect{0, 0, 2, 2}, 0, pixels.data(), 4);
  for (TScreenPixel p : pixels) EXPECT_EQ(p, Rendered::kMargin);
}

}  // namespace
