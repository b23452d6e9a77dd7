#include "view/FrameRender.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shp/ByteTranspose.h"

TScreenTable ScreenTableOf(const std::array<TColor, kPaletteSize>& colours) {
  TScreenTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = ScreenPixelOf(colours[i]);
  return table;
}

TRect CellRangeForClip(const TRect& clip, int zoom, int width, int height) {
  if (zoom < 1) return {};
  // Built-in division truncates toward zero, the rounding the cell arithmetic is defined with.
  // The cell under the clip's right (bottom) edge is taken in, so the range ends one past it.
  TRect range;
  range.Left = std::max(clip.Left / zoom, 0);
  range.Top = std::max(clip.Top / zoom, 0);
  range.Right = std::min(clip.Right / zoom, width - 1) + 1;
  range.Bottom = std::min(clip.Bottom / zoom, height - 1) + 1;
  return range;
}

void RenderCells(const TRenderSource& source, const TRect& range, int zoom, TScreenPixel* dest,
                 std::ptrdiff_t strideInPixels, TRenderScratch* scratch) {
  if (range.IsEmpty() || zoom < 1 || source.Canvas == nullptr || source.Colours == nullptr) return;
  const T_SHP_Canvas& canvas = *source.Canvas;
  const TScreenTable& colours = *source.Colours;
  const bool shadow = source.Backdrop != nullptr && source.BackdropGreys != nullptr;
  const int columns = range.Width();
  const std::size_t rowBytes = static_cast<std::size_t>(columns) * zoom * sizeof(TScreenPixel);

  // The canvas keeps each column together while the screen wants rows. Reading it a row at a
  // time would touch a different column, far from the last, for every pixel; instead a band of
  // rows as tall as a cache line is turned into rows of indices in one pass and then read along.
  constexpr int kBandRows = 64;
  const auto bandBytes = static_cast<std::size_t>(columns) * kBandRows;
  TRenderScratch own;
  TRenderScratch& work = scratch != nullptr ? *scratch : own;
  if (work.Indices.size() < bandBytes) work.Indices.resize(bandBytes);
  if (shadow && work.Backdrop.size() < bandBytes) work.Backdrop.resize(bandBytes);
  std::vector<TPaletteIndex>& indices = work.Indices;
  std::vector<TPaletteIndex>& backdrop = work.Backdrop;

  TScreenPixel* line = dest;
  for (int top = range.Top; top < range.Bottom; top += kBandRows) {
    const int rows = std::min(kBandRows, range.Bottom - top);
    TransposeBytes(canvas[range.Left] + top, canvas.Height(), indices.data(), columns, columns,
                   rows);
    if (shadow) {
      const T_SHP_Canvas& back = *source.Backdrop;
      TransposeBytes(back[range.Left] + top, back.Height(), backdrop.data(), columns, columns,
                     rows);
    }
    for (int j = 0; j < rows; ++j) {
      const std::size_t at = static_cast<std::size_t>(j) * columns;
      const TPaletteIndex* index = indices.data() + at;
      if (shadow) {
        const TPaletteIndex* behind = backdrop.data() + at;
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
