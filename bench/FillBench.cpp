// The fill and its undo and redo, through the window and as the bare walk, each beside what the
// same bytes cost at the least: a memset of the frame for the fill (every pixel written once), a
// memcpy of the frame for undo and redo (every pixel read and written once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/BenchWindow.h"
#include "bench/MemcpyBaseline.h"
#include "document/FloodFill.h"

namespace {

constexpr int kFrameSize = 2048;

// Times one call of `work` alone, so that what a case must do between rounds stays outside.
template <typename TWork>
void TimeOnly(benchmark::State& state, TWork&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.SetIterationTime(took.count());
}

// A whole-frame fill of a side x side frame through the window's fill, from the first pixel to the
// journal record and the request to repaint what changed. The repaint itself is the paint cases'
// to measure.
void FillThroughTheWindow(benchmark::State& state, int side) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(side, 5));
  uint8_t colour = 6;
  for (auto _ : state) {
    TimeOnly(state, [&] { window->FloodFill(side / 2, side / 3, colour); });
    if (window->UndoList.size() != 1 || (*window->ActiveCanvas)[side - 1][0] != colour)
      state.SkipWithError("the fill did not fill the frame as one step");
    // The next fill starts from an empty journal, as the first fill after a load does.
    window->ClearUndo();
    window.ProcessEvents();
    colour = colour == 6 ? 5 : 6;
  }
}

void BM_Fill(benchmark::State& state) { FillThroughTheWindow(state, kFrameSize); }

// The same at the side given, reported per pixel.
void BM_FillPixels(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  FillThroughTheWindow(state, side);
  state.counters["pixels"] = static_cast<double>(side) * side;
}

// The same until the view has painted the change, the whole time a user waits.
void BM_FillShown(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(kFrameSize, 5));
  uint8_t colour = 6;
  for (auto _ : state) {
    int paints = 0;
    TimeOnly(state, [&] {
      window->FloodFill(0, 0, colour);
      paints = window.ProcessEvents();
    });
    if (paints == 0) state.SkipWithError("the view did not paint after the fill");
    window->ClearUndo();
    colour = colour == 6 ? 5 : 6;
  }
}

// Undo of a whole-frame fill, through the window; with `shown`, until the view has painted it.
void Undo(benchmark::State& state, bool shown) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(kFrameSize, 5));
  for (auto _ : state) {
    window->FloodFill(0, 0, 6);
    window.ProcessEvents();
    int paints = 0;
    TimeOnly(state, [&] {
      window->Undo();
      if (shown) paints = window.ProcessEvents();
    });
    if (shown && paints == 0) state.SkipWithError("the view did not paint after the undo");
    if (!window->UndoList.empty() || (*window->ActiveCanvas)[kFrameSize - 1][0] != 5)
      state.SkipWithError("the undo did not revert the fill");
    window->ClearUndo();
    window.ProcessEvents();
  }
}

void BM_Undo(benchmark::State& state) { Undo(state, false); }
void BM_UndoShown(benchmark::State& state) { Undo(state, true); }

// Redo of that fill after its undo, through the window.
void BM_Redo(benchmark::State& state) {
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(kFrameSize, 5));
  uint8_t colour = 6;
  for (auto _ : state) {
    window->FloodFill(0, 0, colour);
    window->Undo();
    window.ProcessEvents();
    TimeOnly(state, [&] { window->Redo(); });
    if (window->UndoList.size() != 1 || (*window->ActiveCanvas)[kFrameSize - 1][0] != colour)
      state.SkipWithError("the redo did not fill the frame again");
    window->ClearUndo();
    window.ProcessEvents();
    colour = colour == 6 ? 5 : 6;
  }
}

// The walk alone on a frame of its own, without the window or the journal.
void BM_FillWalk(benchmark::State& state) {
  T_SHP_Canvas frame = FrameOfOneIndex(kFrameSize, 5);
  uint8_t colour = 6;
  for (auto _ : state) {
    const TFilledRegion region = FillRegion(frame, 0, 0, colour);
    benchmark::DoNotOptimize(region.Spans.data());
    colour = colour == 6 ? 5 : 6;
  }
  if (frame[kFrameSize - 1][kFrameSize - 1] != (colour == 6 ? 5 : 6))
    state.SkipWithError("the walk did not fill the frame");
}

// Every byte of the frame written once.
void BM_Memset(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<std::size_t>(kFrameSize) * kFrameSize, 5);
  uint8_t colour = 6;
  for (auto _ : state) {
    std::memset(frame.data(), colour, frame.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
    colour = colour == 6 ? 5 : 6;
  }
}

// A memset of `range(0)` bytes, reported per byte: how the cost of the same bytes grows once they
// no longer fit in the processor's caches, the physical side of the fill's cost per pixel.
void BM_MemsetPixels(benchmark::State& state) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 5);
  uint8_t value = 6;
  for (auto _ : state) {
    std::memset(bytes.data(), value, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
    value = value == 6 ? 5 : 6;
  }
  state.counters["pixels"] = static_cast<double>(bytes.size());
}

// Every byte of the frame read from one place and written to another.
void BM_Memcpy(benchmark::State& state) {
  CopyFrameBytesEachIteration(state, static_cast<std::size_t>(kFrameSize) * kFrameSize);
}

}  // namespace

BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FillPixels)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FillShown)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_UndoShown)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FillWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemsetPixels)
    ->Arg(256 * 256)
    ->Arg(4096 * 4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
