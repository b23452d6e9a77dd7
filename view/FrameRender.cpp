#include "view/FrameRender.h"

#include <algorithm>
#include <cstring>

TScreenTable ScreenTableOf(const std::array<TColor, 256>& colours) {
  TScreenTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = ScreenPixelOf(colours[i]);
  return table;
}

TCellRange CellRangeForClip(int left, int top, int right, int bottom, int zoom, int width,
                            int height) {
  if (zoom < 1) return {};
  // Built-in division truncates toward zero, the rounding the cell arithmetic is defined with.
  TCellRange range;
  range.X0 = std::max(left / zoom, 0);
  range.Y0 = std::max(top / zoom, 0);
  range.X1 = std::min(right / zoom, width - 1);
  range.Y1 = std::min(bottom / zoom, height - 1);
  return range;
}

namespace {
// One screen row of cells for frame row y: each cell's colour repeated zoom times.
void RenderRow(const TRenderSource& source, const TCellRange& range, int y, int zoom,
               TScreenPixel* out) {
  const T_SHP_Canvas& canvas = *source.Canvas;
  const TScreenTable& colours = *source.Colours;
  const bool backdrop = source.Backdrop != nullptr && source.BackdropGreys != nullptr;
  for (int x = range.X0; x <= range.X1; ++x) {
    const uint8_t index = canvas[x][y];
    const TScreenPixel pixel = (backdrop && index == 0)
                                   ? (*source.BackdropGreys)[(*source.Backdrop)[x][y]]
                                   : colours[index];
    if (zoom == 1) {
      *out++ = pixel;
    } else {
      out = std::fill_n(out, zoom, pixel);
    }
  }
}
}  // namespace

void RenderCells(const TRenderSource& source, const TCellRange& range, int zoom, TScreenPixel* dest,
                 std::ptrdiff_t strideInPixels) {
  if (range.IsEmpty() || zoom < 1 || source.Canvas == nullptr || source.Colours == nullptr) return;
  const std::size_t rowBytes =
      static_cast<std::size_t>(range.Columns()) * zoom * sizeof(TScreenPixel);
  TScreenPixel* line = dest;
  for (int y = range.Y0; y <= range.Y1; ++y) {
    RenderRow(source, range, y, zoom, line);
    // The other screen rows of a cell row are copies of its first one.
    TScreenPixel* copy = line + strideInPixels;
    for (int repeat = 1; repeat < zoom; ++repeat, copy += strideInPixels)
      std::memcpy(copy, line, rowBytes);
    line += strideInPixels * zoom;
  }
}
