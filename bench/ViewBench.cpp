// Painting a large frame through the window, beside a baseline measured in the same run: the
// frame view's paint against drawing a ready image of the same size on the same widget.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "app/Controls.h"
#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"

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

}  // namespace

BENCHMARK(BM_Paint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
