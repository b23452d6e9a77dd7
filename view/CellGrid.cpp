#include "view/CellGrid.h"

TScreenPixel CellGridShade(TScreenPixel c) {
  const TScreenPixel r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // Halfway towards black over a light colour, halfway towards white over a dark one.
  const bool light = r * 299 + g * 587 + b * 114 >= 128 * 1000;
  const auto toward = [light](TScreenPixel v) { return light ? v / 2 : v + (255 - v) / 2; };
  return 0xFF000000u | (toward(r) << 16) | (toward(g) << 8) | toward(b);
}

void DrawCellGrid(const TRect& range, int zoom, TScreenPixel* dest, std::ptrdiff_t strideInPixels) {
  if (range.IsEmpty() || zoom < kCellGridMinimumZoom) return;
  const int width = range.Width() * zoom;
  const int height = range.Height() * zoom;
  // The first column of the block is a line unless it is the frame's own left edge.
  const int firstColumnLine = range.Left > 0 ? 0 : zoom;
  for (int y = 0; y < height; ++y) {
    TScreenPixel* row = dest + y * strideInPixels;
    const bool rowLine = y % zoom == 0 && range.Top + y / zoom > 0;
    if (rowLine) {
      for (int x = 0; x < width; ++x) row[x] = CellGridShade(row[x]);
    } else {
      for (int x = firstColumnLine; x < width; x += zoom) row[x] = CellGridShade(row[x]);
    }
  }
}
