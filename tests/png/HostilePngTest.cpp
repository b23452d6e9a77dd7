// PNGs that claim far more pixels than they hold, read under a limit on the process's memory, and
// interlaced images of every small shape, whose passes land on the canvas one by one.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Quoted.h"
#include "palette/ColourMatcher.h"
#include "png/PngImage.h"
#include "tests/png/PngTestPalette.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PngFiles.h"
#include "tests/support/TempDir.h"

namespace {

using TBytes = std::vector<uint8_t>;
constexpr uint64_t kMiB = 1024 * 1024;

void AppendBigEndian32(TBytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(TBytes& out, const char* type, const TBytes& data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  TBytes typeAndData(type, type + 4);
  typeAndData.insert(typeAndData.end(), data.begin(), data.end());
  out.insert(out.end(), typeAndData.begin(), typeAndData.end());
  AppendBigEndian32(out, static_cast<uint32_t>(
                             crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size()))));
}

// An 8-bit RGBA PNG whose header claims width x height pixels but whose image data is only
// `rows` rows of zeros: a few hundred bytes that a read must not trust.
[[maybe_unused]] TBytes RgbaClaim(uint32_t width, uint32_t height, bool interlaced, uint32_t rows) {
  TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes header;
  AppendBigEndian32(header, width);
  AppendBigEndian32(header, height);
  header.insert(header.end(),
                {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  AppendChunk(png, "IHDR", header);
  const TBytes raw(std::size_t{rows} * (1 + std::size_t{width} * 4), 0);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  TBytes packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
    throw std::runtime_error("cannot compress the image data");
  packed.resize(packedSize);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

uint64_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Reads the PNG as a frame in a child process that may map at most `budget` bytes more than it
// has already. Says "refused: " and the message, "read" (with " as expected" or " wrongly" when
// `expected` is given), or what else happened.
[[maybe_unused]] std::string ReadWithin(const std::string& file, uint64_t budget,
                                        const T_SHP_Canvas* expected = nullptr,
                                        TColourOptions options = {}) {
  const TChildOutcome outcome = RunInChild([&](int report) {
    TColourMatcher matcher(png_test::PaletteColours(), options);
    const uint64_t mapped = MappedBytes();
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(mapped + budget);
    if (mapped == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
      WriteReport(report, "no limit could be set");
      _exit(0);
    }
    std::string said;
    try {
      const T_SHP_Canvas frame = ReadPngAsFrame(file, &matcher);
      said = "read";
      if (expected) said += frame == *expected ? " as expected" : " wrongly";
    } catch (const EPngError& refusal) {
      said = std::string("refused: ") + refusal.what();
    } catch (const std::exception& failure) {
      said = std::string("failed: ") + failure.what();
    }
    WriteReport(report, said);
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(outcome.Status) && WEXITSTATUS(outcome.Status) == 0)
      << "the child ended with status " << outcome.Status;
  return outcome.Said;
}

TEST(HostilePng, ClaimsOfHugeImagesAreRefusedWithinAQuarterOfAGigabyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves its memory up front; a limit cannot bite";
#else
  TTempDir folder;
  struct TCase {
    const char* What;
    uint32_t Side;
    bool Interlaced;
    bool Padded;  // grown past what its header claims can come from, so the read decides
    bool Dithered;
    const char* Says;  // part of what follows "Cannot read "FILE": "
  };
  // Unpadded, a file of under a kilobyte cannot inflate to the pixels it claims, and is refused
  // before its frame is made (for 32767 x 32767 not even the frame, 1 GiB, would fit the budget).
  // Padded 8000 x 8000: its frame (61 MiB) fits in the budget, its whole picture in RGBA (244 MiB
  // more) would not, so only a read a row at a time reaches the end of the data; dithering an
  // interlaced image needs that picture, and is refused for want of memory.
  const TCase cases[] = {
      {"32767 x 32767", 32767, false, false, false, "Not enough image data"},
      {"32767 x 32767 interlaced", 32767, true, false, false, "Not enough image data"},
      {"8000 x 8000", 8000, false, true, false, "Not enough image data"},
      {"8000 x 8000 interlaced", 8000, true, true, false, "Not enough image data"},
      {"8000 x 8000 dithered", 8000, false, true, true, "Not enough image data"},
      {"8000 x 8000 interlaced, dithered", 8000, true, true, true,
       "not enough memory for its 8000 x 8000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TBytes bytes = RgbaClaim(c.Side, c.Side, c.Interlaced, 1);
    ASSERT_LT(bytes.size(), 1024u);
    // Bytes after the end chunk are never read, but count in the file's size.
    if (c.Padded) bytes.resize(300 * 1000, 0);
    const std::string file = folder.Write("claim.png", bytes);
    const std::string said =
        ReadWithin(file, 256 * kMiB, nullptr, TColourOptions{.Dither = c.Dithered});
    EXPECT_EQ(said.rfind("refused: Cannot read " + Quoted(file) + ": ", 0), 0u) << said;
    EXPECT_NE(said.find(c.Says), std::string::npos) << said;
  }
#endif
}

// A whole truecolour image read in less memory than its picture in RGBA takes: the frame and a
// few rows, not the frame and the picture, dithered or not (its colours are the palette's, so
// dithering changes none of them).
TEST(HostilePng, ALargeTruecolourImageIsReadWithoutItsWholePicture) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves its memory up front; a limit cannot bite";
#else
  constexpr int kSide = 3000;  // a frame of 8.6 MiB, a picture of 34 MiB
  const uint8_t colours[4][4] = {
      {0, 0, 0, 255}, {255, 255, 255, 255}, {250, 0, 0, 255}, {9, 9, 9, 0}};
  const uint8_t indices[4] = {1, 4, 40, 0};
  TTempDir folder;
  const std::string file = folder.File("large.png");
  T_SHP_Canvas expected(kSide, kSide);
  {
    std::vector<std::vector<uint8_t>> rows(kSide);
    for (int y = 0; y < kSide; ++y) {
      rows[y].reserve(kSide * 4);
      for (int x = 0; x < kSide; ++x) {
        const int which = (x / 7 + y / 5) % 4;
        rows[y].insert(rows[y].end(), colours[which], colours[which] + 4);
        expected[x][y] = indices[which];
      }
    }
    ASSERT_TRUE(WritePng(file, kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::move(rows)));
  }
  EXPECT_EQ(ReadWithin(file, 24 * kMiB, &expected), "read as expected");
  EXPECT_EQ(ReadWithin(file, 24 * kMiB, &expected, {.Dither = true}), "read as expected");
#endif
}

// Small interlaced images leave some of their seven passes empty; every pixel must still come
// from its own pass, as libpng's own read of the whole image places it.
TEST(HostilePng, InterlacedImagesOfEverySmallShapeComeOutAsLibpngReadsThem) {
  TTempDir folder;
  const std::string file = folder.File("interlaced.png");
  TColourMatcher matcher(png_test::PaletteColours());
  const std::pair<int, int> shapes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5},
                                        {5, 3}, {4, 4}, {8, 8}, {13, 6}};
  for (const auto& [width, height] : shapes) {
    for (const int colourType : {PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB_ALPHA}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) +
                   (colourType == PNG_COLOR_TYPE_PALETTE ? " indexed" : " RGBA"));
      const int samples = colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 4;
      std::vector<std::vector<uint8_t>> rows(static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * samples; ++x)
          rows[y].push_back(static_cast<uint8_t>((x * 37 + y * 101) % 256));
      ASSERT_TRUE(WritePng(file, width, colourType, 8, rows, true));

      const TPngImage reference = ReadPng(file);
      ASSERT_EQ(reference.Width, width);
      T_SHP_Canvas expected(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = &reference.Rows[y][static_cast<std::size_t>(x * samples)];
          expected[x][y] = samples == 1 ? p[0] : matcher.IndexOf(p[0], p[1], p[2], p[3]);
        }
      EXPECT_EQ(ReadPngAsFrame(file, &matcher), expected);
    }
  }
}

}  // namespace
