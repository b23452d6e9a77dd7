// Editing and painting a large frame through the window, each beside a baseline measured in the
// same run: the fill and its undo against the bare bookkeeping they cannot avoid (one journal
// entry per pixel and the frame's bytes), the frame view's paint against drawing a ready image of
// the same size on the same widget.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>

#include "app/Controls.h"
#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"
#include "document/UndoEntry.h"

namespace {

constexpr int kFrameSize = 2048;
constexpr int64_t kFramePixels = int64_t{kFrameSize} * kFrameSize;

T_SHP_Canvas FrameOfOneIndex(uint8_t index) {
  T_SHP_Canvas frame(kFrameSize, kFrameSize);
  std::memset(frame.Data(), index, frame.ByteCount());
  return frame;
}

// A whole-frame fill, until the view has painted the change.
void BM_Fill(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(5));
  uint8_t colour = 6;
  for (auto _ : state) {
    window->FloodFill(0, 0, colour);
    const int paints = window.ProcessEvents();
    state.PauseTiming();
    if (paints == 0) state.SkipWithError("the view did not paint after the fill");
    if (static_cast<int64_t>(window->UndoList.size()) != kFramePixels)
      state.SkipWithError("the fill did not journal every pixel");
    // The next fill starts from an empty journal, as the first fill after a load does.
    window->ClearUndo();
    colour = colour == 6 ? 5 : 6;
    state.ResumeTiming();
  }
}

// Undo of a whole-frame fill, until the view has painted it.
void BM_Undo(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(5));
  for (auto _ : state) {
    state.PauseTiming();
    window->FloodFill(0, 0, 6);
    window.ProcessEvents();
    state.ResumeTiming();
    window->Undo();
    const int paints = window.ProcessEvents();
    state.PauseTiming();
    if (paints == 0) state.SkipWithError("the view did not paint after the undo");
    if (!window->UndoList.empty() || (*window->ActiveCanvas)[kFrameSize - 1][kFrameSize - 1] != 5)
      state.SkipWithError("the undo did not revert the fill");
    state.ResumeTiming();
  }
}

// The baseline's work for one round: one journal entry per pixel of the frame, then every byte
// of the frame written, alternating between two indices as fill and undo do.
void AppendEntriesAndWriteFrame(std::vector<TUndoEntry>& journal, std::vector<uint8_t>& frame,
                                uint8_t& colour) {
  for (int32_t x = 0; x < kFrameSize; ++x)
    for (int32_t y = 0; y < kFrameSize; ++y) journal.push_back(TUndoEntry{x, y, 0, 5, 0});
  std::memset(frame.data(), colour, frame.size());
  colour = colour == 6 ? 5 : 6;
  benchmark::DoNotOptimize(journal.data());
  benchmark::DoNotOptimize(frame.data());
  benchmark::ClobberMemory();
}

// Appending one journal entry per pixel of the frame to a list with room for them all, and
// writing the frame's bytes. The room is made afresh each time, as the fill must: the journal it
// appends to has just been emptied, and an emptied journal gives its memory back.
void BM_FillBaseline(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<std::size_t>(kFramePixels), 5);
  uint8_t colour = 6;
  for (auto _ : state) {
    std::vector<TUndoEntry> journal;
    journal.reserve(static_cast<std::size_t>(kFramePixels));
    AppendEntriesAndWriteFrame(journal, frame, colour);
    // Giving the memory back is not timed, as the fill's journal is emptied outside its timing.
    state.PauseTiming();
    std::vector<TUndoEntry>().swap(journal);
    state.ResumeTiming();
  }
}

// The same with a list whose memory is already in place from the previous round: the bare cost
// of the appends and the writes, without obtaining memory. Shown beside the fill for comparison;
// the fill's own journal never starts out like this after it has been emptied.
void BM_FillBaselineWarm(benchmark::State& state) {
  std::vector<TUndoEntry> journal;
  journal.reserve(static_cast<std::size_t>(kFramePixels));
  std::vector<uint8_t> frame(static_cast<std::size_t>(kFramePixels), 5);
  uint8_t colour = 6;
  for (auto _ : state) {
    journal.clear();
    AppendEntriesAndWriteFrame(journal, frame, colour);
  }
}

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

BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillBaselineWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
