// Undo of deleting a frame of the 500-frame benchmark document, in the edit history alone, beside
// a memcpy of that frame's bytes: the deleted canvas goes back into the list by moving it, so
// taking the deletion back should cost no more than copying the frame once would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchSprites.h"
#include "bench/MemcpyBaseline.h"
#include "document/EditHistory.h"
#include "document/FrameOperations.h"
#include "document/Transaction.h"

namespace {

constexpr int kFrames = 500;
constexpr int kSide = 256;
// The frame deleted: one in the middle, so half the list lies after it.
constexpr int kDeleted = kFrames / 2;

TSpriteDocument BenchDocument() {
  TSpriteDocument document;
  for (int i = 0; i < kFrames; ++i)
    document.Frames.push_back(std::make_unique<T_SHP_Canvas>(BenchSpriteFrame(i, kSide, kSide)));
  document.FrameWidth = kSide;
  document.FrameHeight = kSide;
  document.CurrentFrame = kDeleted;
  return document;
}

void BM_UndoDeleteFrame(benchmark::State& state) {
  TSpriteDocument document = BenchDocument();
  const T_SHP_Canvas* deleted = document.Frames[kDeleted].get();
  TEditHistory history;
  for (auto _ : state) {
    {
      TTransaction transaction(history, document.State());
      transaction.ChangeFrames([](TDocumentState& d, TFrameList& removed) {
        return DeleteFrameKeeping(d.Frames, d.CurrentFrame, removed);
      });
      transaction.Commit();
    }
    const auto start = std::chrono::steady_clock::now();
    history.Undo(document.State());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (document.Frames.size() != kFrames || document.Frames[kDeleted].get() != deleted ||
        document.CurrentFrame != kDeleted)
      state.SkipWithError("the undo did not bring the frame back in its place");
    history.Clear();
  }
}

// The bytes of one frame of that document read from one place and written to another.
void BM_MemcpyFrame(benchmark::State& state) {
  CopyFrameBytesEachIteration(state, static_cast<std::size_t>(kSide) * kSide);
}

}  // namespace

BENCHMARK(BM_UndoDeleteFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
