// Truecolour frames brought into a game palette: 500 renders of 256 x 256 imported as
// `shp-tool import --palette` and the editor's import read them (one matcher for all), plain and
// dithered, beside libpng's own read of the same files in the same run; and how close the
// imported colours come to the source's, by CIEDE2000, against the best any matcher could do.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "bench/BenchSprites.h"
#include "bench/LibpngRead.h"
#include "palette/ColourDifference.h"
#include "palette/ColourTables.h"
#include "png/PngFrames.h"
#include "tests/support/PngFiles.h"
#include "tools/SampleData.h"

namespace {

constexpr int kSide = 256;
constexpr int kFrames = 500;
// Frames whose colours are measured: every 50th. An exhaustive CIEDE2000 search of every colour
// of all 500 would take minutes and say no more.
constexpr int kMeasuredEvery = 50;

// The sample bundle's first palette: fourteen ramps of sixteen shades and the usual special
// entries, the shape of a game palette.
const std::array<TColor, kPaletteSize>& BenchPalette() {
  static const std::array<TColor, kPaletteSize> colours = [] {
    TPaletteBytes bytes{};
    const std::array<uint8_t, 768>& rgb = SamplePalettes()[0].Rgb;
    std::copy(rgb.begin(), rgb.end(), bytes.begin());
    return TablesFromBundlePalette(bytes).Colours;
  }();
  return colours;
}

std::array<uint8_t, 3> Hsv(double hue, double saturation, double value) {
  const std::array<double, 3> unit = HsvToUnitRgb(hue, saturation, value);
  const auto byte = [](double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return {byte(unit[0]), byte(unit[1]), byte(unit[2])};
}

// A little grain, the same for a pixel of a frame in every run.
int Grain(int frame, int x, int y) {
  uint32_t h = static_cast<uint32_t>(frame) * 73856093u ^ static_cast<uint32_t>(x) * 19349663u ^
               static_cast<uint32_t>(y) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h % 7) - 3;
}

// Frame `frame` of the renders: a lit sphere whose hue runs round it and turns from frame to frame
// (mid saturations, which the palette's ramps do not hold; a dark side; a white highlight; a
// soft edge of partial alpha) over a floor of dark blue-greens, beside a patch of pale, greyish
// colours far from every ramp, on a transparent background.
std::vector<std::vector<uint8_t>> RenderRows(int frame) {
  const double turn = 2 * std::numbers::pi * frame / kFrames;
  const double cx = 128 + 30 * std::sin(turn), cy = 110, radius = 80;
  const double lx = std::cos(turn * 3), ly = -0.6, lz = 0.7;
  const double light = std::sqrt(lx * lx + ly * ly + lz * lz);
  std::vector<std::vector<uint8_t>> rows(kSide);
  for (int y = 0; y < kSide; ++y) {
    rows[y].reserve(kSide * 4);
    for (int x = 0; x < kSide; ++x) {
      std::array<uint8_t, 3> rgb{0, 0, 0};
      double alpha = 0;
      const double dx = (x - cx) / radius, dy = (y - cy) / radius;
      const double d2 = dx * dx + dy * dy;
      if (d2 < 1.05) {
        const double dz = std::sqrt(std::max(0.0, 1 - d2));
        const double lambert = std::max(0.0, (dx * lx + dy * ly + dz * lz) / light);
        const double specular = std::pow(std::max(0.0, dz * lz / light + lambert - 1), 2);
        const double hue = std::atan2(dy, dx) * 180 / std::numbers::pi + frame * 0.72;
        rgb = Hsv(hue, 0.55 - 0.35 * specular, std::min(1.0, 0.06 + 0.85 * lambert + specular));
        alpha = std::clamp((1.05 - d2) * 20, 0.0, 1.0);  // the soft edge
      } else if (y >= 200) {
        rgb = {static_cast<uint8_t>(4 + x / 24), static_cast<uint8_t>(10 + (y - 200) / 2),
               static_cast<uint8_t>(18 + x / 10)};
        alpha = 1;
      } else if (x < 48 && y < 96) {
        rgb = Hsv(20 + 2.5 * y + frame, 0.12 + x / 300.0, 0.55 + y / 400.0);
        alpha = 1;
      }
      for (uint8_t& channel : rgb)
        channel = static_cast<uint8_t>(std::clamp(channel + Grain(frame, x, y), 0, 255));
      rows[y].insert(rows[y].end(), {rgb[0], rgb[1], rgb[2], static_cast<uint8_t>(alpha * 255)});
    }
  }
  return rows;
}

// The 500 files, made once per run on first use and removed at exit.
class TRenderFiles {
 public:
  TRenderFiles() {
    for (int frame = 0; frame < kFrames; ++frame) {
      files_.push_back(folder_.File("render_" + std::to_string(frame) + ".png"));
      if (!WritePng(files_.back(), kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, RenderRows(frame)))
        throw std::runtime_error("cannot write the benchmark's PNGs");
    }
  }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  TBenchFolder folder_;
  std::vector<std::string> files_;
};

const TRenderFiles& Renders() {
  static const TRenderFiles files;
  return files;
}

// The import of all 500 files, as the editor and shp-tool make it: range 0 plain, 1 dithered.
void BM_ColourImport(benchmark::State& state) {
  const std::vector<std::string>& files = Renders().Files();
  const TColourOptions options{.Dither = state.range(0) != 0};
  for (auto _ : state) {
    const std::vector<T_SHP_Canvas> frames =
        ReadPngFrames(files, kSide, kSide, BenchPalette(), options);
    benchmark::DoNotOptimize(frames.data());
  }
}

// The baseline: libpng's read of the same 500 files.
void BM_ColourImportBaseline(benchmark::State& state) {
  const std::vector<std::string>& files = Renders().Files();
  std::vector<uint8_t> picture(std::size_t{kSide} * kSide * 4);
  for (auto _ : state) {
    for (const std::string& file : files) {
      if (!LibpngReadRgba(file, kSide, kSide, picture)) {
        state.SkipWithError("libpng cannot read the benchmark's PNG");
        return;
      }
      benchmark::DoNotOptimize(picture.data());
    }
  }
}

// The ordinary index nearest by straight-line distance in red, green and blue, for reference:
// the rule before perceptual matching (exact colours aside, which both rules keep).
TPaletteIndex NearestInRgb(TColor colour) {
  const std::array<TColor, kPaletteSize>& palette = BenchPalette();
  int best = -1;
  int bestDistance = 0;
  for (int index = 0; index < kPaletteSize; ++index) {
    if (IsSpecialIndex(index)) continue;
    const int r = RedOf(colour) - RedOf(palette[index]);
    const int g = GreenOf(colour) - GreenOf(palette[index]);
    const int b = BlueOf(colour) - BlueOf(palette[index]);
    const int distance = r * r + g * g + b * b;
    if (best < 0 || distance < bestDistance) best = index, bestDistance = distance;
  }
  return static_cast<TPaletteIndex>(best);
}

// The colour error of the plain import: over the opaque pixels of the measured frames, the mean
// CIEDE2000 difference between each source pixel and the palette colour the import gave it
// ("import"), the same for the ordinary colour with the smallest CIEDE2000 difference, found by
// trying all of them ("best", what no matcher can beat), and for plain RGB nearest ("rgb").
void BM_ColourError(benchmark::State& state) {
  const std::array<TColor, kPaletteSize>& palette = BenchPalette();
  std::array<TCieLab, kPaletteSize> paletteLab{};
  for (int i = 0; i < kPaletteSize; ++i)
    paletteLab[i] = CieLabOf(RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i]));
  const auto difference = [&](const TCieLab& source, TPaletteIndex index) {
    return Ciede2000(source, paletteLab[index]);
  };
  std::vector<std::string> files;
  std::vector<int> measured;
  for (int frame = 0; frame < kFrames; frame += kMeasuredEvery) {
    files.push_back(Renders().Files()[static_cast<std::size_t>(frame)]);
    measured.push_back(frame);
  }
  double import = 0, best = 0, rgb = 0, pixels = 0;
  std::unordered_map<TColor, double> bestOf;  // the least difference of each colour met
  for (auto _ : state) {
    const std::vector<T_SHP_Canvas> frames = ReadPngFrames(files, kSide, kSide, palette);
    import = best = rgb = pixels = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::vector<std::vector<uint8_t>> rows = RenderRows(measured[i]);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          const uint8_t* p = &rows[y][static_cast<std::size_t>(x) * 4];
          if (p[3] < kOpaqueAlpha) continue;
          const TColor colour = RGBColour(p[0], p[1], p[2]);
          const TCieLab source = CieLabOf(p[0], p[1], p[2]);
          auto known = bestOf.find(colour);
          if (known == bestOf.end()) {
            double least = 1e9;
            for (int index = 0; index < kPaletteSize; ++index)
              if (!IsSpecialIndex(index))
                least = std::min(least, difference(source, static_cast<TPaletteIndex>(index)));
            known = bestOf.emplace(colour, least).first;
          }
          import += difference(source, frames[i][x][y]);
          best += known->second;
          rgb += difference(source, NearestInRgb(colour));
          pixels += 1;
        }
    }
  }
  state.counters["import"] = import / pixels;
  state.counters["best"] = best / pixels;
  state.counters["rgb"] = rgb / pixels;
  state.counters["pixels_measured"] = pixels;
  state.counters["colours_measured"] = static_cast<double>(bestOf.size());
}

}  // namespace

BENCHMARK(BM_ColourImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourImportBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
// A measure, not a time: once is enough.
BENCHMARK(BM_ColourError)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
