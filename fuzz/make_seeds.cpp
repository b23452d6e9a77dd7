// Writes the starting corpus of every fuzz target: make_seeds FOLDER puts one folder per target
// into FOLDER. The sprites come from the sample generator and the test fixture writer, so the
// fuzzers start from well-formed files of every kind and from the broken shapes the reader must
// refuse, and mutate from there.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "palette/Colour.h"
#include "png/PngImage.h"
#include "shp/ShpLayout.h"
#include "tests/support/PngFiles.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"
#include "tools/SampleData.h"

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

namespace {

// The first seed of a target makes its folder and later calls find it there. A seed of the same
// name is replaced; other files in the folder stay, so a corpus that has grown there is kept.
void WriteSeed(const fs::path& folder, const std::string& name, const TBytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A stream that could not open stays failed, so this one test catches that as well as a failed
  // write.
  if (!out) throw std::runtime_error("cannot write seed " + (folder / name).string());
}

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

std::vector<std::pair<std::string, TBytes>> Sprites(const TBytes& demo) {
  std::vector<std::pair<std::string, TBytes>> seeds{{"demo.shp", demo}};

  // Raw and run-length images share one file with an image of CX 0 and CY 5, so a reader has to
  // choose its path image by image.
  TShpFixture mixed(12, 8);
  mixed.AddRaw(2, 1, {{1, 2, 3}, {4, 0, 6}});
  mixed.AddRunLength(0, 0, 10, {{5, 6, 0, 3, 7}, {}, TShpLine({9}, 1)});
  mixed.AddRunLength(0, 2, 10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 2, 1}});
  mixed.AddRunLengthPixels(4, 1, {{0, 0, 7, 7}, {1, 0, 0, 1}});
  mixed.Add({.X = 1, .CX = 0, .CY = 5});
  seeds.emplace_back("mixed.shp", mixed.Bytes());

  // The second half holds shadows (indices 0 and 1 only) of the first.
  TShpFixture shadows(6, 4);
  // Order matters here: of the four images the first two hold colours (20 to 23, 40 to 42) and the
  // last two nothing above 1.
  shadows.AddRaw(1, 1, {{20, 21}, {22, 23}});
  shadows.AddRunLength(0, 0, 6, {{40, 41, 42}});
  shadows.AddRaw(1, 2, {{1, 1}});
  shadows.AddRunLengthPixels(0, 3, {{0, 1, 1, 1, 0, 0}});
  seeds.emplace_back("shadows.shp", shadows.Bytes());

  TShpFixture compressionHigh(4, 4);
  // Both values use the upper 16 bits: the first has 3 in its low half and 1 above it, the second
  // 0 in its low half and 3 above it. Code that compares the whole number and code that tests
  // single bits part ways here.
  compressionHigh.AddRunLength(0, 0, 4, {{1, 0, 2, 3}}).Compression = 0x00010003;
  compressionHigh.AddRaw(0, 0, {{9, 9}}).Compression = 0x00030000;
  seeds.emplace_back("compression-bits.shp", compressionHigh.Bytes());

  TShpFixture cut(8, 8);
  cut.AddRaw(0, 0, {{1, 2}});
  cut.AddRunLength(2, 2, 3, {{3}});
  // The count claims four images though two were added, and the bytes are cut one past the data
  // offset of image 1, so both the count and the data run out.
  cut.NumImages = 4;
  seeds.emplace_back("cut.shp", cut.BytesCutAt(static_cast<std::size_t>(cut.DataOffsetOf(1) + 1)));

  TShpFixture outside(8, 8);
  // At 7 in a frame 8 wide, two pixels reach one column too far; the next image starts at -1. The
  // last two get their offsets overwritten before Bytes(), with the largest 32-bit signed number
  // and with a negative one.
  outside.AddRaw(7, 0, {{3, 3}});
  outside.AddRunLength(-1, 0, 3, {{1}});
  outside.AddRaw(0, 0, {{4}}).Offset = 0x7FFFFFFF;
  outside.AddRunLength(0, 0, 2, {{4}}).Offset = -1;
  seeds.emplace_back("outside.shp", outside.Bytes());

  seeds.emplace_back("no-images.shp", TShpFixture(16, 16).Bytes());
  // Negative and zero widths are separate seeds, since a check for one need not catch the other.
  TShpFixture negative(-1, 4);
  negative.AddRaw(0, 0, {{1}});
  seeds.emplace_back("negative-width.shp", negative.Bytes());
  TShpFixture flat(0, 5);
  flat.AddRaw(0, 0, {{1}});
  flat.AddRaw(0, 0, {{1}});
  seeds.emplace_back("no-columns.shp", flat.Bytes());
  return seeds;
}

std::vector<std::pair<std::string, TBytes>> Configurations() {
  const std::string sample = SampleIniText();
  // Each text aims at a rule palette_config_fuzzer checks: number prefixes, signs and the lowest
  // 32-bit value; names in another case, an empty value, a repeated key and a number with a letter
  // after it (4a); a byte-order mark, CR LF and a line without "="; and the two sides of the upper
  // limit, where 2147483647 fits and 2147483648 does not.
  return {
      {"sample.ini", Text(sample)},
      {"hex-and-signs.ini",
       Text("[Palettes]\nDefaultBundleFile=p.pal\nBundleCount=$3\nDefault=0x2\nA=+1\nB_c= 2\n"
            "C=-2147483648\n")},
      {"lower-case-and-duplicates.ini",
       Text("; settings\n[palettes]\ndefaultbundlefile=p.pal\nbundlecount=4\ndefault=2\n"
            "Meadow=\nMeadow=1\nHarbour_Dusk=2\nNight_Sky=4a\n[Other]\nx=1\n")},
      {"bom-crlf.ini", Text("\xEF\xBB\xBF[Palettes]\r\nDefaultBundleFile=p.pal\r\nBundleCount=1\r\n"
                            "Default=1\r\n  continued\r\nOnly=1 ; comment\r\n")},
      {"overflow.ini",
       Text("[Palettes]\nBundleCount=2147483647\nDefault=2147483648\nX=99999999999\n")},
  };
}

std::vector<std::pair<std::string, TBytes>> Bundles() {
  TBytes palettes;
  for (const TSamplePalette& palette : SamplePalettes())
    palettes.insert(palettes.end(), palette.Rgb.begin(), palette.Rgb.end());
  // Builds an input as palette_bundle_fuzzer takes it apart: four bytes of position, then the
  // bundle. The length is capped at what the samples hold, so the copy cannot run past their end.
  const auto at = [&](int32_t position, std::size_t length) {
    TBytes input(4);
    WriteInt32(input.data(), position);
    input.insert(input.end(), palettes.begin(),
                 palettes.begin() + static_cast<std::ptrdiff_t>(std::min(length, palettes.size())));
    return input;
  };
  // A palette is 768 bytes, so position 0 in 768 bytes just fits. Position 1 needs bytes 768 to
  // 1535; with 1000 bytes only its first 232 are there.
  return {{"first.bin", at(0, 768)},
          {"second-of-three.bin", at(1, palettes.size())},
          {"past-the-end.bin", at(3, palettes.size())},
          {"partial.bin", at(1, 1000)},
          {"negative.bin", at(-1, 768)}};
}

// Palette files of every kind the Palette menu opens, and near misses of each.
std::vector<std::pair<std::string, TBytes>> PaletteFiles() {
  TBytes raw;
  for (const TSamplePalette& palette : SamplePalettes())
    raw.insert(raw.end(), palette.Rgb.begin(), palette.Rgb.end());
  // Needs at least one sample palette, as the range is taken without a check.
  TBytes one(raw.begin(), raw.begin() + 768);
  TBytes eightBit = one;
  // Byte 5 is the third component of entry 1 (3 * 1 + 2). 200 is more than six bits can hold,
  // whose largest value is 63.
  eightBit[5] = 200;
  // The near misses are in the text files: jasc-short.pal announces four colours and lists one,
  // gimp-empty.gpl lists none, and a colour line in jasc.pal carries a fourth number. gimp-cr.gpl
  // also ends without a line end.
  return {
      {"bundle.pal", raw},
      {"one.pal", one},
      {"eight-bit.pal", eightBit},
      {"jasc.pal", Text("JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 7\r\n1 2 3 255\r\n")},
      {"jasc-short.pal", Text("JASC-PAL\n0100\n4\n1 2 3\n")},
      // Line ends of the classic Mac OS, and all three kinds in one file.
      {"jasc-cr.pal", Text("JASC-PAL\r0100\r3\r0 0 0\r255 128 7\r1 2 3 255\r")},
      {"jasc-mixed.pal", Text("JASC-PAL\r0100\r\n3\n0 0 0\r255 128 7\r\n1 2 3\n")},
      {"gimp-cr.gpl", Text("GIMP Palette\rName: Dusk\r# comment\r\r  0   0   0\tBlack\r"
                           "255 255 255 White")},
      {"gimp.gpl", Text("\xEF\xBB\xBFGIMP Palette\nName: Dusk\nColumns: 16\n# comment\n"
                        "  0   0   0\tBlack\n255 255 255 White\n")},
      {"gimp-empty.gpl", Text("GIMP Palette\n# nothing\n")},
  };
}

// PNGs of every colour type and depth the importer reads, written by libpng.
std::vector<std::pair<std::string, TBytes>> Pngs(const TTempDir& scratch) {
  struct TPngSeed {
    std::string Name;
    int ColourType;
    int BitDepth;
    // Counts the bytes a pixel takes in the rows built below, not its channels: 16-bit grey with
    // alpha has two channels of two bytes, hence 4. Below 8 bits a pixel still takes one whole
    // byte here.
    int SamplesPerPixel;
    bool Interlaced;
  };
  const std::vector<TPngSeed> kinds = {
      {"indexed-1bit.png", PNG_COLOR_TYPE_PALETTE, 1, 1, false},
      {"indexed-4bit-interlaced.png", PNG_COLOR_TYPE_PALETTE, 4, 1, true},
      {"grey-2bit.png", PNG_COLOR_TYPE_GRAY, 2, 1, false},
      {"grey-alpha-16bit.png", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 4, false},
      {"rgb-interlaced.png", PNG_COLOR_TYPE_RGB, 8, 3, true},
      {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, false},
  };
  // Neither side is a multiple of 8, so at 1 bit a row of 9 pixels spills into a second byte, and
  // interlaced images have incomplete 8 by 8 blocks.
  constexpr int kWidth = 9, kHeight = 7;
  std::vector<std::pair<std::string, TBytes>> seeds;
  for (const TPngSeed& kind : kinds) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
      std::vector<uint8_t> row;
      // The remainder keeps a sample within its bit depth: at 4 bits, x = 3 and y = 2 give 133 %
      // 16 = 5. The depth is capped at 8 because 16-bit samples are filled byte by byte.
      for (int x = 0; x < kWidth * kind.SamplesPerPixel; ++x)
        row.push_back(static_cast<uint8_t>((x * 37 + y * 11) % (1 << std::min(kind.BitDepth, 8))));
      rows.push_back(row);
    }
    // WritePng works on a path, so the image goes through the scratch folder and is read back as
    // bytes.
    const std::string file = scratch.File(kind.Name);
    if (!WritePng(file, kWidth, kind.ColourType, kind.BitDepth, rows, kind.Interlaced))
      throw std::runtime_error("cannot write " + file);
    seeds.emplace_back(kind.Name, TTempDir::Read(file));
  }
  T_SHP_Canvas frame(12, 5);
  // With y below 5 and steps of 21, no two pixels share an index, so swapped axes would show. The
  // largest, 11 * 21 + 4 = 235, still fits a byte.
  for (int x = 0; x < frame.Width(); ++x)
    for (int y = 0; y < frame.Height(); ++y) frame[x][y] = static_cast<uint8_t>(x * 21 + y);
  std::array<TColor, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = RGBColour(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i));
  seeds.emplace_back("exported-frame.png", EncodeIndexedPng(frame, colours));
  return seeds;
}

}  // namespace

// Returns 1 for wrong usage and 2 for a failure while writing. Seeds written before a failure stay
// in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 1;
  }
  try {
    const fs::path out = argv[1];
    const TTempDir scratch;
    const std::string error = WriteSampleData(scratch.Path().string());
    // WriteSampleData reports by text, empty for success; throwing it sends this failure to the
    // same handler as the others. The demo sprite can only be read after this has passed.
    if (!error.empty()) throw std::runtime_error(error);
    const TBytes demo = TTempDir::Read(scratch.File(kSampleSpriteFile));

    // Both sprite targets start from the same files, the broken ones included. The folder names
    // here are the targets' names.
    for (const auto& [name, bytes] : Sprites(demo)) {
      WriteSeed(out / "shp_reader_fuzzer", name, bytes);
      WriteSeed(out / "shp_roundtrip_fuzzer", name, bytes);
    }
    for (const auto& [name, bytes] : Configurations())
      WriteSeed(out / "palette_config_fuzzer", name, bytes);
    for (const auto& [name, bytes] : Bundles())
      WriteSeed(out / "palette_bundle_fuzzer", name, bytes);
    for (const auto& [name, bytes] : PaletteFiles())
      WriteSeed(out / "palette_file_fuzzer", name, bytes);
    // These come last and use the scratch folder, which must still exist while they are made.
    for (const auto& [name, bytes] : Pngs(scratch))
      WriteSeed(out / "png_frame_fuzzer", name, bytes);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_seeds: %s\n", failure.what());
    return 2;
  }
  return 0;
}
