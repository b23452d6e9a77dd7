#include "view/FrameRender.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shp/ByteTranspose.h"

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

void RenderCells(const TRenderSource& source, const TCellRange& range, int zoom, TScreenPixel* dest,
                 std::ptrdiff_t strideInPixels) {
  if (range.IsEmpty() || zoom < 1 || source.Canvas == nullptr || source.Colours == nullptr) return;
  const T_SHP_Canvas& canvas = *source.Canvas;
  const TScreenTable& colours = *source.Colours;
  const bool shadow = source.Backdrop != nullptr && source.BackdropGreys != nullptr;
  const int columns = range.Columns();
  const std::size_t rowBytes = static_cast<std::size_t>(columns) * zoom * sizeof(TScreenPixel);

  // The canvas keeps each column together while the screen wants rows. Reading it a row at a
  // time would touch a different column, far from the last, for every pixel; instead a band of
  // rows as tall as a cache line is turned into rows of indices in one pass and then read along.
  constexpr int kBandRows = 64;
  const auto bandBytes = static_cast<std::size_t>(columns) * kBandRows;
  std::vector<uint8_t> indices(bandBytes);
  std::vector<uint8_t> backdrop(shadow ? bandBytes : 0);

  TScreenPixel* line = dest;
  for (int top = range.Y0; top <= range.Y1; top += kBandRows) {
    const int rows = std::min(kBandRows, range.Y1 - top + 1);
    TransposeBytes(canvas[range.X0] + top, canvas.Height(), indices.data(), columns, columns, rows);
    if (shadow) {
      const T_SHP_Canvas& back = *source.Backdrop;
      TransposeBytes(back[range.X0] + top, back.Height(), backdrop.data(), columns, columns, rows);
    }
    for (int j = 0; j < rows; ++j) {
      const std::size_t at = static_cast<std::size_t>(j) * columns;
      const uint8_t* index = indices.data() + at;
      if (shadow) {
        const uint8_t* behind = backdrop.data() + at;
        const TScreenTable& greys = *source.BackdropGreys;
        TScreenPixel* out = line;
        for (int x = 0; x < columns; ++x)
          out = std::fill_n(out, zoom,
                            ShowsBackdrop(shadow, index[x]) ? greys[behind[x]] : colours[index[x]]);
      } else if (zoom == 1) {
        for (int x = 0; x < columns; ++x) line[x] = colours[index[x]];
      } else {
        TScreenPixel* out = line;
        for (int x = 0; x < columns; ++x) out = std::fill_n(out, zoom, colours[index[x]]);
      }
      // The other screen rows of a cell row are copies of its first one.
      TScreenPixel* copy = line + strideInPixels;
      for (int repeat = 1; repeat < zoom; ++repeat, copy += strideInPixels)
        std::memcpy(copy, line, rowBytes);
      line += strideInPixels * zoom;
    }
  }
}
