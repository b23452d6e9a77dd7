// Painting a large frame through the window, beside two baselines measured in the same run: the
// least a paint can do (each visible cell's colour looked up into a 32-bit image, then that image
// drawn), and drawing a ready image of the same size on the same widget.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>

#include "app/Controls.h"
#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"
#include "view/FrameRender.h"

namespace {

constexpr int kFrameSize = 2048;

// A frame with a figure of many indices, so the paint looks colours up as it does for a sprite.
T_SHP_Canvas FrameToPaint() { return BenchSpriteFrame(0, kFrameSize, kFrameSize); }

// The frame view's paint of the visible 1600 x 1000 area of a 2048 x 2048 frame at a zoom.
void BM_Paint(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameToPaint());
  window.SetZoom(static_cast<int>(state.range(0)));
  const QRect area = window.FitVisibleArea();
  if (area.width() != TBenchWindow::kViewWidth || area.height() != TBenchWindow::kViewHeight) {
    state.SkipWithError("the frame view does not show 1600 x 1000 pixels");
    return;
  }
  const int before = window.Paints();
  for (auto _ : state) window->imgEdit->repaint(area);
  if (window.Paints() - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a repaint did not paint");
}

// Drawing a prepared 1600 x 1000 32-bit image on the same widget, through the same repaint.
void BM_PaintBaseline(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameToPaint());
  const QRect area = window.FitVisibleArea();
  if (area.width() != TBenchWindow::kViewWidth || area.height() != TBenchWindow::kViewHeight) {
    state.SkipWithError("the frame view does not show 1600 x 1000 pixels");
    return;
  }
  QImage prepared(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < prepared.height(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(prepared.scanLine(y));
    for (int x = 0; x < prepared.width(); ++x) line[x] = 0xFF000000u | ((x * 2654435761u >> 8) ^ y);
  }
  window.SetViewPainter([&prepared](QPainter& painter, const QRect& clip) {
    painter.drawImage(clip.topLeft(), prepared);
  });
  const int before = window.Paints();
  for (auto _ : state) window->imgEdit->repaint(area);
  if (window.Paints() - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a repaint did not paint");
}

// The floor of a paint at a zoom, through the same repaint: a plain loop turns each visible cell
// into its colour, once, by the window's colour table, and writes it zoom x zoom times into a
// 32-bit image kept between paints (each cell's first row of pixels, then each pixel row copied
// to the zoom - 1 rows below); then the image is drawn as the blit above draws its own.
void BM_PaintLookup(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameToPaint());
  const int zoom = static_cast<int>(state.range(0));
  window.SetZoom(zoom);
  const QRect area = window.FitVisibleArea();
  if (area.width() != TBenchWindow::kViewWidth || area.height() != TBenchWindow::kViewHeight) {
    state.SkipWithError("the frame view does not show 1600 x 1000 pixels");
    return;
  }
  const T_SHP_Canvas& frame = *window->ActiveCanvas;
  const TScreenTable colours = ScreenTableOf(window->ShownTables().Colours);
  QImage image(area.size(), QImage::Format_RGB32);
  window.SetViewPainter([&](QPainter& painter, const QRect& clip) {
    const int left = clip.left() / zoom;
    const int top = clip.top() / zoom;
    const int columns = clip.width() / zoom;
    const int rows = clip.height() / zoom;
    // Cell by cell in the frame's own order, a column at a time, so that every cell is read
    // once from memory in sequence.
    auto* pixels = reinterpret_cast<TScreenPixel*>(image.bits());
    const std::ptrdiff_t stride = image.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel));
    for (int column = 0; column < columns; ++column) {
      const TPaletteIndex* cells = frame[left + column] + top;
      TScreenPixel* out = pixels + static_cast<std::ptrdiff_t>(column) * zoom;
      for (int row = 0; row < rows; ++row, out += stride * zoom) {
        const TScreenPixel colour = colours[cells[row]];
        for (int i = 0; i < zoom; ++i) out[i] = colour;
      }
    }
    for (int row = 0; row < rows; ++row)
      for (int i = 1; i < zoom; ++i)
        std::memcpy(image.scanLine(row * zoom + i), image.scanLine(row * zoom),
                    static_cast<std::size_t>(columns) * zoom * sizeof(TScreenPixel));
    painter.drawImage(clip.topLeft(), image);
  });
  const int before = window.Paints();
  for (auto _ : state) window->imgEdit->repaint(area);
  if (window.Paints() - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a repaint did not paint");
}

}  // namespace

BENCHMARK(BM_Paint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintLookup)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
