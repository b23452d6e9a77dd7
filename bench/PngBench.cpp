// A large truecolour PNG read as a frame (Sprite > Import frames from PNG, shp-tool import) beside
// libpng's own read of the same file into one picture of red, green, blue and alpha, the work no
// import can skip, measured in the same run; plain and interlaced.
#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/BenchSprites.h"
#include "palette/NearestColour.h"
#include "png/PngImage.h"
#include "tests/support/PngFiles.h"

namespace {

constexpr int kSide = 2048;

// A palette of distinct colours, so the nearest-colour search has real choices.
std::array<TColor, 256> BenchPalette() {
  std::array<TColor, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto v = static_cast<uint8_t>(i);
    colours[i] = RGBColour(v, static_cast<uint8_t>(v * 7), static_cast<uint8_t>(255 - v));
  }
  return colours;
}

// A figure as a renderer leaves it: smooth shading of a few thousand colours on a transparent
// margin, so the file compresses as such pictures do and the import maps many colours.
std::vector<std::vector<uint8_t>> FigureRows() {
  std::vector<std::vector<uint8_t>> rows(kSide);
  for (int y = 0; y < kSide; ++y) {
    rows[y].reserve(kSide * 4);
    for (int x = 0; x < kSide; ++x) {
      const bool inside = x > kSide / 16 && x < kSide * 15 / 16 && y > kSide / 16;
      rows[y].insert(rows[y].end(),
                     {static_cast<uint8_t>(x / 16), static_cast<uint8_t>(y / 16),
                      static_cast<uint8_t>((x + y) / 64), inside ? uint8_t{255} : uint8_t{0}});
    }
  }
  return rows;
}

// The two files, made once per run on first use and removed at exit.
class TPngFiles {
 public:
  TPngFiles() {
    const std::vector<std::vector<uint8_t>> rows = FigureRows();
    if (!WritePng(plain_, kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows) ||
        !WritePng(interlaced_, kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows, true))
      throw std::runtime_error("cannot write the benchmark's PNGs");
  }
  const std::string& File(bool interlaced) const { return interlaced ? interlaced_ : plain_; }

 private:
  TBenchFolder folder_;
  const std::string plain_ = folder_.File("figure.png");
  const std::string interlaced_ = folder_.File("figure-interlaced.png");
};

const TPngFiles& Files() {
  static const TPngFiles files;
  return files;
}

// libpng's read of the whole picture, with the transformations the import asks for.
bool DecodeWhole(png_structp png, png_infop info, std::FILE* file, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// The import, with a fresh nearest-colour search each time, as every import makes one.
void BM_PngImport(benchmark::State& state) {
  const std::string& file = Files().File(state.range(0) != 0);
  for (auto _ : state) {
    TNearestColour nearest(BenchPalette());
    const T_SHP_Canvas frame = ReadPngAsFrame(file, &nearest);
    benchmark::DoNotOptimize(frame.Data());
  }
  state.counters["pixels_per_second"] =
      benchmark::Counter(double{kSide} * kSide, benchmark::Counter::kIsIterationInvariantRate);
}

// The baseline: the same file read into one picture of four bytes a pixel.
void BM_PngImportBaseline(benchmark::State& state) {
  const std::string& file = Files().File(state.range(0) != 0);
  std::vector<uint8_t> picture(std::size_t{kSide} * kSide * 4);
  std::vector<png_bytep> rows(kSide);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = picture.data() + y * kSide * 4;
  for (auto _ : state) {
    png_test_detail::TStructs s;
    s.File = std::fopen(file.c_str(), "rb");
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    s.Info = png_create_info_struct(s.Png);
    if (!s.File || !DecodeWhole(s.Png, s.Info, s.File, rows.data())) {
      state.SkipWithError("libpng cannot read the benchmark's PNG");
      break;
    }
    benchmark::DoNotOptimize(picture.data());
  }
}

}  // namespace

BENCHMARK(BM_PngImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngImportBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
