// Loading and saving sprite files through the window, and decoding one without the window or a
// file, each beside a baseline that does the bare file and memory work the same case cannot
// avoid, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"
#include "shp/SHP_TS.h"

namespace {

constexpr int kLoadFrames = 500;
constexpr int kLoadSize = 256;
constexpr int kScalingSize = 64;

// The files are made once per run, on first use, and removed at exit.
class TBenchFiles {
 public:
  const std::string& Sprite() { return Frames(kLoadFrames, kLoadSize); }
  const std::string& Frames(int frames, int size) {
    const auto key = std::make_pair(frames, size);
    auto found = files_.find(key);
    if (found == files_.end()) {
      const std::string name = std::to_string(frames) + "x" + std::to_string(size) + ".shp";
      found = files_.emplace(key, folder_.Write(name, BenchSpriteBytes(frames, size, size))).first;
    }
    return found->second;
  }
  std::string Output(const std::string& name) const { return folder_.File(name); }

 private:
  TBenchFolder folder_;
  std::map<std::pair<int, int>, std::string> files_;
};

TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

void Load(benchmark::State& state, int frames, int size) {
  const std::string& path = Files().Frames(frames, size);
  TBenchWindow window;
  for (auto _ : state) window.Load(path);
  if (window->FrameCount != frames || window->Frames.back()->Width() != size)
    state.SkipWithError("the load did not give the document every frame");
  state.counters["frames"] = frames;
  state.counters["file_bytes"] = static_cast<double>(FileBytes(path));
}

// LoadSHP of 500 frames of 256 x 256, half raw and half run-length, until the document holds
// every frame.
void BM_Load(benchmark::State& state) { Load(state, kLoadFrames, kLoadSize); }

// Reading the same file into memory and writing as many bytes as its canvases hold, one block
// per frame as the document keeps them.
void BM_LoadBaseline(benchmark::State& state) {
  const std::string& path = Files().Sprite();
  const auto frameBytes = static_cast<std::size_t>(CanvasBytes(1, kLoadSize, kLoadSize));
  for (auto _ : state) {
    std::vector<uint8_t> file = ReadWholeFile(path);
    std::vector<std::vector<uint8_t>> frames(kLoadFrames);
    for (std::vector<uint8_t>& frame : frames) frame.assign(frameBytes, 0);
    benchmark::DoNotOptimize(file.data());
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
}

// The reader alone on the same 500 frames, from bytes already in memory: no file is opened or
// read and no document is filled, so what is measured is walking the headers and decoding the
// images into canvases.
void BM_Decode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BenchSpriteBytes(kLoadFrames, kLoadSize, kLoadSize);
  TSHP_TS reader;
  for (auto _ : state) {
    reader.LoadFromBytes(bytes, "bench.shp");
    benchmark::ClobberMemory();
  }
  if (reader.ImageCount() != kLoadFrames || !reader.IsValid(0) ||
      !reader.IsValid(kLoadFrames - 1) ||
      reader.Image(1) != BenchSpriteFrame(1, kLoadSize, kLoadSize))
    state.SkipWithError("the reader did not decode every frame");
  state.counters["frames"] = kLoadFrames;
}

// The memory work a decode cannot avoid: taking a copy of the file's bytes, as the reader does,
// and writing the canvases' bytes, one block per frame, copied from frames decoded beforehand.
void BM_DecodeBaseline(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BenchSpriteBytes(kLoadFrames, kLoadSize, kLoadSize);
  std::vector<T_SHP_Canvas> decoded;
  for (int i = 0; i < kLoadFrames; ++i)
    decoded.push_back(BenchSpriteFrame(i, kLoadSize, kLoadSize));
  std::vector<uint8_t> file(bytes.size());
  std::vector<std::vector<uint8_t>> frames(kLoadFrames);
  for (std::vector<uint8_t>& frame : frames) frame.resize(decoded.front().ByteCount());
  for (auto _ : state) {
    std::memcpy(file.data(), bytes.data(), bytes.size());
    for (int i = 0; i < kLoadFrames; ++i)
      std::memcpy(frames[i].data(), decoded[i].Data(), decoded[i].ByteCount());
    benchmark::DoNotOptimize(file.data());
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
}

// The cost of a load per frame as the frame count grows (64 x 64 frames).
void BM_LoadFrames(benchmark::State& state) {
  Load(state, static_cast<int>(state.range(0)), kScalingSize);
}

// The same, but with the processor's caches emptied of the file and the frames before every
// load, as they are when a user opens a file: it tells how much of the growth per frame comes
// from a small sprite staying in the caches between the benchmark's repeated loads.
void BM_LoadFramesCold(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const std::string& path = Files().Frames(frames, kScalingSize);
  TBenchWindow window;
  std::vector<uint8_t> evict(std::size_t{64} << 20);
  uint8_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(evict.data(), ++round, evict.size());
    benchmark::ClobberMemory();
    state.ResumeTiming();
    window.Load(path);
  }
  state.counters["frames"] = frames;
}

// SaveSHP of the loaded 500-frame document.
void BM_Save(benchmark::State& state) {
  TBenchWindow window;
  window.Load(Files().Sprite());
  const std::string target = Files().Output("saved.shp");
  const QString name = QString::fromStdString(target);
  for (auto _ : state) window->SaveSHP(name);
  state.counters["file_bytes"] = static_cast<double>(FileBytes(target));
}

// Writing a buffer as long as the saved file, with the same file-system steps the save takes to
// keep the old file safe: a new file, flushed to the disk, renamed over the target, then the
// folder flushed.
void BM_SaveBaseline(benchmark::State& state) {
  TBenchWindow window;
  window.Load(Files().Sprite());
  const std::string saved = Files().Output("saved-for-size.shp");
  window->SaveSHP(QString::fromStdString(saved));
  const std::vector<uint8_t> buffer(static_cast<std::size_t>(FileBytes(saved)), 7);
  const std::string target = Files().Output("baseline.shp");
  const std::string temporary = Files().Output(".baseline.shp.new");
  const std::string folder = Files().Output("");
  for (auto _ : state) ReplaceWithPlainWrite(buffer, temporary, target, folder);
  state.counters["file_bytes"] = static_cast<double>(buffer.size());
}

}  // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFramesCold)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFrames)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
