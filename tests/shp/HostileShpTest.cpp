// Whole files crafted to break the reader: cut short anywhere, counts and sizes at the ends of
// their ranges, and a few bytes that claim frames or boxes far beyond memory. Each either loads
// as the rules say or fails with its own error; none crashes or makes a large allocation.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "shp/Errors.h"
#include "shp/MemoryGuard.h"
#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Raw and run-length images, one with a transparent run and a spilled line, and an image
// without size in between.
TShpFixture SmallSprite() {
  TShpFixture shp(8, 6);
  shp.AddRaw(1, 1, {{1, 2, 3}, {4, 5, 6}});
  shp.AddRunLength(0, 2, 4, {{7, 0, 2, 8}, {9, 9, 9, 9, 9, 9}, TShpLine({}, 0)});
  shp.Add({.X = 3, .CX = 0, .CY = 2});
  shp.AddRunLengthPixels(4, 0, {{0, 0, 10, 11}, {12, 0, 0, 13}});
  return shp;
}

TEST(HostileShp, EveryCutOfASmallSpriteKeepsTheImagesThatLieWhollyInsideIt) {
  const TShpFixture shp = SmallSprite();
  const TBytes whole = shp.Bytes();
  const int count = static_cast<int>(shp.Images.size());
  TSHP_TS full;
  full.LoadFromBytes(whole, "whole.shp");
  for (int i = 0; i < count; ++i) ASSERT_EQ(full.IsValid(i), shp.Images[i].CX > 0) << i;

  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
    TSHP_TS reader;
    const TBytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    if (cut < 8) {
      EXPECT_THROW(reader.LoadFromBytes(bytes, "cut.shp"), EFormatError);
      continue;
    }
    reader.LoadFromBytes(bytes, "cut.shp");
    ASSERT_EQ(reader.ImageCount(), count);
    for (int i = 0; i < count; ++i) {
      const std::size_t dataEnd =
          static_cast<std::size_t>(shp.DataOffsetOf(i)) + shp.Images[i].Data.size();
      const bool inside = full.IsValid(i) && cut >= dataEnd;
      ASSERT_EQ(reader.IsValid(i), inside) << "image " << i;
      EXPECT_EQ(reader.HasImageHeader(i), cut >= 8 + 24 * (static_cast<std::size_t>(i) + 1));
      if (inside) {
        EXPECT_EQ(reader.Image(i), full.Image(i)) << "image " << i;
      }
    }
  }
}

enum class TOutcome { Loads, NegativeCount, TooLarge };

struct THostileCase {
  const char* Name;
  TBytes Bytes;
  TOutcome Outcome;
  int Count = 0;       // images when it loads
  int ValidCount = 0;  // of which valid
};

TBytes Sprite(int width, int height, int numImages, const std::vector<TShpImage>& images = {}) {
  TShpFixture shp(width, height);
  for (const TShpImage& image : images) shp.Add(image);
  shp.NumImages = numImages;
  return shp.Bytes();
}

TShpImage RawBox(int x, int y, int cx, int cy, std::size_t dataBytes) {
  return {.X = x, .Y = y, .CX = cx, .CY = cy, .Data = TBytes(dataBytes, 5)};
}

TShpImage RunLength(int x, int y, int cx, const std::vector<TShpLine>& lines) {
  return {.X = x,
          .Y = y,
          .CX = cx,
          .CY = static_cast<int>(lines.size()),
          .Compression = 3,
          .Data = RunLengthLines(lines)};
}

TEST(HostileShp, CountsSizesAndBoxesAtTheEndsOfTheirRanges) {
  const THostileCase cases[] = {
      {"count -32768", Sprite(8, 8, -32768), TOutcome::NegativeCount},
      {"count 32767 and nothing after the header", Sprite(16, 16, 32767), TOutcome::Loads, 32767,
       0},
      {"count 32767 of 32767 x 32767 frames", Sprite(32767, 32767, 32767), TOutcome::TooLarge},
      {"count 32767 of 32767 x 32767 frames, a valid image first",
       Sprite(32767, 32767, 32767, {RawBox(0, 0, 1, 1, 1)}), TOutcome::TooLarge},
      {"width -32768", Sprite(-32768, 4, 1, {RawBox(0, 0, 1, 1, 1)}), TOutcome::Loads, 1, 0},
      {"width and height 0", Sprite(0, 0, 2, {RawBox(0, 0, 1, 1, 1), RawBox(0, 0, 1, 1, 1)}),
       TOutcome::Loads, 2, 0},
      {"box of 32767 x 32767 in a 4 x 4 canvas, one data byte",
       Sprite(4, 4, 1, {RawBox(0, 0, 32767, 32767, 1)}), TOutcome::Loads, 1, 0},
      {"box at column 32767", Sprite(4, 4, 1, {RawBox(32767, 0, 1, 1, 1)}), TOutcome::Loads, 1, 0},
      {"box at row -32768", Sprite(4, 4, 1, {RawBox(0, -32768, 1, 1, 1)}), TOutcome::Loads, 1, 0},
      {"box reaching the last row and column exactly", Sprite(4, 4, 1, {RawBox(2, 3, 2, 1, 2)}),
       TOutcome::Loads, 1, 1},
      {"run-length box 32767 wide whose line places three pixels",
       Sprite(4, 4, 1, {RunLength(1, 1, 32767, {{1, 2, 3}})}), TOutcome::Loads, 1, 1},
      {"run-length line length 65535 running off the end",
       Sprite(8, 8, 1, {RunLength(0, 0, 8, {TShpLine({1, 2, 3}, 0xFFFF)})}), TOutcome::Loads, 1, 0},
      {"run-length line ending on a zero code without its count",
       Sprite(8, 8, 1, {RunLength(0, 0, 8, {TShpLine({1, 0}, 4)})}), TOutcome::Loads, 1, 0},
      {"last line spills one row below the box, still on the canvas",
       Sprite(4, 4, 1, {RunLength(0, 1, 2, {{1}, {2, 3, 4}})}), TOutcome::Loads, 1, 1},
      {"last line spills two rows, past the last canvas row",
       Sprite(4, 4, 1, {RunLength(0, 1, 2, {{1}, {2, 3, 4, 5, 6}})}), TOutcome::Loads, 1, 0},
      {"more image headers claimed than the file holds", Sprite(4, 4, 300, {RawBox(0, 0, 1, 1, 1)}),
       TOutcome::Loads, 300, 1},
  };
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSHP_TS reader;
    const auto load = [&] { reader.LoadFromBytes(c.Bytes, "hostile.shp"); };
    switch (c.Outcome) {
      case TOutcome::NegativeCount:
        EXPECT_THROW(load(), ERangeError);
        break;
      case TOutcome::TooLarge:
        EXPECT_THROW(load(), EOutOfMemoryGuard);
        break;
      case TOutcome::Loads: {
        ASSERT_NO_THROW(load());
        ASSERT_EQ(reader.ImageCount(), c.Count);
        int valid = 0;
        for (int i = 0; i < c.Count; ++i) valid += reader.IsValid(i) ? 1 : 0;
        EXPECT_EQ(valid, c.ValidCount);
        break;
      }
    }
    if (c.Outcome != TOutcome::Loads) {
      EXPECT_EQ(reader.ImageCount(), 0);
    }
  }
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// None of these few-byte files may make the reader reserve memory for what it only claims.
TEST(HostileShp, HugeClaimsAllocateNothingLarge) {
  const TBytes files[] = {
      Sprite(32767, 32767, 32767, {RawBox(0, 0, 1, 1, 1)}),
      Sprite(4, 4, 1, {RawBox(0, 0, 32767, 32767, 1)}),
      Sprite(4, 4, 1, {RunLength(0, 0, 32767, {TShpLine({1}, 0xFFFF)})}),
      Sprite(16, 16, 32767),
  };
  const long before = PeakResidentKiB();
  for (const TBytes& bytes : files) {
    TSHP_TS reader;
    try {
      reader.LoadFromBytes(bytes, "claim.shp");
    } catch (const EOutOfMemoryGuard&) {
    }
  }
  EXPECT_LT(PeakResidentKiB() - before, 64 * 1024) << "a large allocation was made";
}

// The guard weighs the frames against the memory to be had now, not the physical memory: frames
// that would take all but a sliver of it cannot be made without the system ending the editor.
TEST(HostileShp, GuardRefusesFramesThatWouldTakeNearlyAllOfMemory) {
  const uint64_t physical = PhysicalMemoryBytes();
  if (physical == 0) GTEST_SKIP() << "this system does not tell its memory size";
  ASSERT_LE(AvailableMemoryBytes(), physical);
  // The largest square frames of which 32767 still fit in physical memory: within 64 MiB of it.
  const auto side = static_cast<int64_t>(std::sqrt(static_cast<double>(physical) / 32767));
  ASSERT_LE(side, 32767);
  ASSERT_LE(CanvasBytesNeeded(32767, side, side), physical);
  EXPECT_THROW(CheckCanvasesFit("big.shp", 32767, side, side), EOutOfMemoryGuard);
  // A file of ordinary size is never refused.
  EXPECT_NO_THROW(CheckCanvasesFit("small.shp", 100, 256, 256));
}

}  // namespace
