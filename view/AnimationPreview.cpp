/*
 * Composes each cell from the bottom up, backdrop, then shadow, then frame, and paints it as a
 * square of zoom x zoom pixels. IndexAt makes canvases of different sizes, or no shadow at all,
 * read as transparent.
 */
#include "view/AnimationPreview.h"

#include <algorithm>

#include "base/PaletteIndex.h"

namespace {
uint8_t IndexAt(const T_SHP_Canvas* canvas, int x, int y) {
  if (!canvas || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height()) return 0;
  return (*canvas)[x][y];
}
}  // namespace

void RenderAnimationPicture(const T_SHP_Canvas& frame, const T_SHP_Canvas* shadow,
                            const TScreenTable& colours, TScreenPixel backdrop, const TRect& range,
                            int zoom, TScreenPixel* dest, std::ptrdiff_t strideInPixels) {
  if (zoom < 1 || range.IsEmpty()) return;
  const int width = range.Width();
  for (int y = range.Top; y < range.Bottom; ++y) {
    // Strides count screen rows, so at zoom 3 cell row 2 of the range starts 6 strides down.
    TScreenPixel* row = dest + static_cast<std::ptrdiff_t>(y - range.Top) * zoom * strideInPixels;
    for (int x = range.Left; x < range.Right; ++x) {
      TScreenPixel pixel = backdrop;
      if (IndexAt(shadow, x, y) == kShadowIndex) pixel = Darkened(pixel);
      const uint8_t index = IndexAt(&frame, x, y);
      // Shadows add up: a backdrop of 0xFF808080 under both shadows becomes 0xFF404040, then
      // 0xFF202020.
      if (index == kShadowIndex)
        pixel = Darkened(pixel);
      else if (index != kTransparentIndex)
        pixel = colours[index];
      std::fill_n(row + static_cast<std::ptrdiff_t>(x - range.Left) * zoom, zoom, pixel);
    }
    // The other rows of the cells are copies of the first.
    for (int r = 1; r < zoom; ++r)
      std::copy_n(row, static_cast<std::ptrdiff_t>(width) * zoom, row + r * strideInPixels);
  }
}
