// Rendering a part of a frame large enough that the renderer works through it in bands of rows
// and turns each band around in squares: every screen pixel must still take its own cell's colour,
// with and without a backdrop, and nothing outside the rendered block may be written.
#include <gtest/gtest.h>

#include <vector>

#include "view/FrameRender.h"

namespace {

constexpr TScreenPixel kUntouched = 0xDEADBEEF;

T_SHP_Canvas Varied(int width, int height, int seed) {
  T_SHP_Canvas canvas(width, height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      canvas[x][y] = static_cast<uint8_t>((x * 37 + y * 11 + seed) % 7 == 0 ? 0 : x * 5 + y * 3);
  return canvas;
}

TScreenTable Table(TScreenPixel base) {
  TScreenTable t{};
  for (int i = 0; i < 256; ++i) t[i] = base + static_cast<TScreenPixel>(i);
  return t;
}

TEST(RenderCellsInBands, LargeRangesMatchTheCellRuleEverywhere) {
  // 150 rows cross two band boundaries; 66 columns give whole squares and some left over.
  const T_SHP_Canvas frame = Varied(80, 160, 0);
  const T_SHP_Canvas behind = Varied(80, 160, 3);
  const TScreenTable colours = Table(0xFF100000);
  const TScreenTable greys = Table(0xFF200000);
  const TRect range{3, 5, 69, 155};
  for (bool shadow : {false, true}) {
    for (int zoom : {1, 2}) {
      SCOPED_TRACE(testing::Message() << (shadow ? "shadow" : "plain") << " zoom " << zoom);
      TRenderSource source{&frame, &colours};
      if (shadow) {
        source.Backdrop = &behind;
        source.BackdropGreys = &greys;
      }
      const int width = range.Width() * zoom;
      const int height = range.Height() * zoom;
      const int stride = width + 5;
      // One spare row below the block as well as a margin on the right.
      std::vector<TScreenPixel> screen(static_cast<std::size_t>(stride) * (height + 1), kUntouched);
      RenderCells(source, range, zoom, screen.data(), stride);
      for (int sy = 0; sy <= height; ++sy) {
        for (int sx = 0; sx < stride; ++sx) {
          const TScreenPixel got = screen[static_cast<std::size_t>(sy) * stride + sx];
          if (sx >= width || sy == height) {
            ASSERT_EQ(got, kUntouched)
                << "written outside the block at (" << sx << ", " << sy << ")";
            continue;
          }
          const int x = range.Left + sx / zoom;
          const int y = range.Top + sy / zoom;
          const TScreenPixel want =
              shadow && frame[x][y] == 0 ? greys[behind[x][y]] : colours[frame[x][y]];
          ASSERT_EQ(got, want) << "screen pixel (" << sx << ", " << sy << ")";
        }
      }
    }
  }
}

}  // namespace
