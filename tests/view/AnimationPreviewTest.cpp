#include <gtest/gtest.h>

#include <vector>

#include "view/AnimationPreview.h"

namespace {
TScreenTable DistinctColours() {
  TScreenTable table{};
  for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (static_cast<TScreenPixel>(i) << 8) | 7;
  return table;
}
}  // namespace

TEST(AnimationPreview, FrameCoversTheGroundAndShadowIndicesDarkenIt) {
  // Columns: ground only, shadow beneath, a colour over a shadow, a colour alone, the frame's own
  // shadow index, and beyond the frame's canvas.
  T_SHP_Canvas frame(5, 1), shadow(6, 1);
  frame[2][0] = 40;
  frame[3][0] = 41;
  frame[4][0] = 1;
  shadow[1][0] = shadow[2][0] = shadow[5][0] = 1;
  const TScreenTable colours = DistinctColours();
  const TScreenPixel ground = 0xFF806040u;
  const int zoom = 2, width = 6, height = 1;
  std::vector<TScreenPixel> picture(static_cast<std::size_t>(width * zoom * height * zoom + 3), 0);
  const std::ptrdiff_t stride = width * zoom + 3;  // a wider image than the picture
  RenderAnimationPicture(frame, &shadow, colours, ground, {0, 0, width, height}, zoom,
                         picture.data(), stride);
  const TScreenPixel expected[] = {ground,      Darkened(ground), colours[40],
                                   colours[41], Darkened(ground), Darkened(ground)};
  for (int x = 0; x < width * zoom; ++x)
    for (int y = 0; y < zoom; ++y)
      EXPECT_EQ(picture[static_cast<std::size_t>(y * stride + x)], expected[x / zoom])
          << "(" << x << ", " << y << ")";

  // Without a shadow frame the ground shows wherever the frame is transparent; a range that starts
  // inside the frame puts its first cell at the block's top left.
  RenderAnimationPicture(frame, nullptr, colours, ground, {1, 0, 6, 1}, 1, picture.data(), stride);
  const TScreenPixel alone[] = {ground, colours[40], colours[41], Darkened(ground), ground};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(picture[static_cast<std::size_t>(x)], alone[x]) << x;
}
