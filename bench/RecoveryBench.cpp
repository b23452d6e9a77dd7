// The recovery copy of the 500-frame benchmark document: what one copy costs from the change to
// the file on disk (to be set beside a Save As of the same document), and how long it holds up
// the window's event loop, which is the part a user could feel while painting.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"

namespace {

constexpr int kFrames = 500;
constexpr int kSize = 256;

// A window holding the benchmark document with unsaved changes, whose copies go to a folder of
// the run and are written as soon as the event loop runs.
class TRecoveryBenchWindow {
 public:
  TRecoveryBenchWindow() {
    savedState_ = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(folder_.File("state")));
    qputenv("SHP_EDITOR_RECOVERY_DELAY_MS", "0");
    window_ = std::make_unique<TBenchWindow>();
    window_->Load(folder_.Write("sprite.shp", BenchSpriteBytes(kFrames, kSize, kSize)));
    // The first copy also makes the folder and takes the editor's place in it.
    Change();
    window_->ProcessEvents();
    if (Editor().RecoveryCopyPath().isEmpty()) throw std::runtime_error("no recovery copy");
  }
  ~TRecoveryBenchWindow() {
    window_.reset();
    qputenv("XDG_STATE_HOME", savedState_);
    qunsetenv("SHP_EDITOR_RECOVERY_DELAY_MS");
  }

  TSHPEditor& Editor() { return window_->Editor(); }
  TBenchWindow& Window() { return *window_; }

  // One pixel of frame 0 changes back and forth, so every copy has something new to write.
  void Change() {
    flip_ = !flip_;
    Editor().PutPixel(0, 0, flip_ ? 200 : 201);
  }

 private:
  TBenchFolder folder_;
  QByteArray savedState_;
  std::unique_ptr<TBenchWindow> window_;
  bool flip_ = false;
};

// From a change to the copy complete on disk: the frames copied in the window, then written on
// the keeper's thread by the same writer and safe replace as Save As (BM_Save).
void BM_RecoveryCopy(benchmark::State& state) {
  TRecoveryBenchWindow bench;
  for (auto _ : state) {
    bench.Change();
    bench.Window().ProcessEvents();
    bench.Editor().RecoveryCopyPath();  // waits for the write
  }
  state.counters["file_bytes"] =
      static_cast<double>(QFile(bench.Editor().RecoveryCopyPath()).size());
}

// The time the window's event loop spends on each copy: the round of events that runs the
// copy's timer, in which the frames are copied and handed over. The write itself runs on the
// keeper's thread and is waited for outside the timing. "longest_block_ms" is the longest of all.
void BM_RecoveryCopyBlocking(benchmark::State& state) {
  TRecoveryBenchWindow bench;
  double longest = 0;
  for (auto _ : state) {
    bench.Change();
    QElapsedTimer clock;
    clock.start();
    bench.Window().ProcessEvents();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    state.SetIterationTime(seconds);
    longest = std::max(longest, seconds);
    bench.Editor().RecoveryCopyPath();
    // The outcome of the write reaches the window as an event of its own.
    bench.Window().ProcessEvents();
  }
  state.counters["longest_block_ms"] = longest * 1e3;
}

double Longest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

BENCHMARK(BM_RecoveryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecoveryCopyBlocking)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    // Each round also waits, untimed, for its write: a fixed count keeps the run short.
    ->Iterations(20)
    ->ComputeStatistics("max", Longest);
