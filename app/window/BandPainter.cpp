#include "app/window/BandPainter.h"

#include <QPainter>
#include <algorithm>

#include "view/CellGrid.h"

namespace {

// What one band's image may take: well inside the cache of one core, however wide the view.
constexpr int kBandBytes = 512 * 1024;
// The renderer turns the canvas's columns into rows 64 at a time, and 16 at a time most cheaply.
constexpr int kMostRows = 64;
constexpr int kRowStep = 16;

}  // namespace

bool TBandPainter::Draw(QPainter& painter, const TRenderSource& source, const TRect& cells,
                        int zoom, bool grid) {
  if (cells.IsEmpty() || zoom < 1) return true;
  const int width = cells.Width() * zoom;
  const int64_t cellRowBytes = int64_t{width} * zoom * static_cast<int>(sizeof(TScreenPixel));
  int rows = static_cast<int>(std::min<int64_t>(kMostRows, kBandBytes / cellRowBytes));
  if (rows >= kRowStep) rows -= rows % kRowStep;
  rows = std::max(rows, 1);
  if (band_.width() < width || band_.height() < rows * zoom) {
    band_ = QImage(std::max(width, band_.width()), std::max(rows * zoom, band_.height()),
                   QImage::Format_RGB32);
    if (band_.isNull()) return false;
  }
  const auto stride = band_.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel));
  for (int top = cells.Top; top < cells.Bottom; top += rows) {
    TRect band = cells;
    band.Top = top;
    band.Bottom = std::min(cells.Bottom, top + rows);
    RenderCells(source, band, zoom, reinterpret_cast<TScreenPixel*>(band_.bits()), stride,
                &scratch_);
    // The grid knows where the frame's edges are from the band's own cells.
    if (grid) DrawCellGrid(band, zoom, reinterpret_cast<TScreenPixel*>(band_.bits()), stride);
    painter.drawImage(QPoint(cells.Left * zoom, top * zoom), band_,
                      QRect(0, 0, width, band.Height() * zoom));
  }
  return true;
}
