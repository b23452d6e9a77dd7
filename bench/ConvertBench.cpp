// shp-tool convert --compress beside the raw save of the same document, and beside the bare work
// of reading the document's pixels and writing as many bytes as the compressed file holds, all
// measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "bench/BenchSprites.h"
#include "document/SpriteFile.h"
#include "shp/CompressedShpWriter.h"
#include "shp/ShpWriter.h"

namespace {

constexpr int kFrames = 500;
constexpr int kSize = 256;

// The document shp-tool convert writes: the same 500-frame sprite the load and save benchmarks
// use, loaded as convert loads it, and a folder for the files written. Made once per run.
class TConvertDocument {
 public:
  const TShpDocumentView& View() const { return view_; }
  std::string Output(const std::string& name) const { return folder_.File(name); }

 private:
  TBenchFolder folder_;
  TSprite sprite_ = LoadSprite(BenchSpriteBytes(kFrames, kSize, kSize), "convert-in.shp");
  TShpDocumentView view_ = WriterViewOf(sprite_);
};

TConvertDocument& Document() {
  static TConvertDocument document;
  return document;
}

// What convert --compress writes: each frame in the smaller of raw and run-length data.
void BM_ConvertCompress(benchmark::State& state) {
  const std::string target = Document().Output("compressed.shp");
  for (auto _ : state) SaveCompressedShpFile(target, Document().View());
  state.counters["file_bytes"] = static_cast<double>(FileBytes(target));
}

// What convert --raw (and Save As) writes of the same document.
void BM_ConvertRaw(benchmark::State& state) {
  const std::string target = Document().Output("raw.shp");
  for (auto _ : state) SaveShpFile(target, Document().View());
  state.counters["file_bytes"] = static_cast<double>(FileBytes(target));
}

// The bare work convert --compress cannot avoid: a pass over every canvas byte of the document
// (copied out frame by frame), then writing a buffer as long as the compressed file with the
// steps every safe replace takes: a new file, flushed to the disk, renamed over the target, the
// folder flushed.
void BM_ConvertCompressBaseline(benchmark::State& state) {
  const TShpDocumentView& view = Document().View();
  const std::vector<uint8_t> buffer(BuildCompressedShpBytes(view).size(), 7);
  std::vector<uint8_t> scratch(CanvasBytes(1, view.Width, view.Height));
  const std::string target = Document().Output("baseline.shp");
  const std::string temporary = Document().Output(".baseline.shp.new");
  const std::string folder = Document().Output("");
  for (auto _ : state) {
    for (const T_SHP_Canvas* frame : view.Frames) {
      if (!frame) continue;
      std::memcpy(scratch.data(), frame->Data(), std::min(scratch.size(), frame->ByteCount()));
      benchmark::DoNotOptimize(scratch.data());
      benchmark::ClobberMemory();
    }
    ReplaceWithPlainWrite(buffer, temporary, target, folder);
  }
  state.counters["file_bytes"] = static_cast<double>(buffer.size());
}

}  // namespace

BENCHMARK(BM_ConvertCompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertCompressBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
