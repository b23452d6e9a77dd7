// A large file's images are decoded on several threads; each must come out exactly as it does
// when its image is decoded alone, valid or not, whatever the others hold.
#include <gtest/gtest.h>

#include <random>

#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"

namespace {

TPixelRows RandomRows(std::mt19937& random, int cx, int cy) {
  TPixelRows rows(static_cast<std::size_t>(cy), std::vector<uint8_t>(static_cast<std::size_t>(cx)));
  for (auto& row : rows)
    for (auto& pixel : row) pixel = random() % 3 == 0 ? 0 : static_cast<uint8_t>(random());
  return rows;
}

// Image i of a 256 x 256 sprite: raw, run-length, outside the canvas, or without a box.
void AddImage(TShpFixture& shp, std::mt19937& random, int i) {
  const int x = static_cast<int>(random() % 64), y = static_cast<int>(random() % 64);
  switch (i % 4) {
    case 0:
      shp.AddRaw(x, y, RandomRows(random, 150, 120));
      break;
    case 1:
      shp.AddRunLengthPixels(x, y, RandomRows(random, 180, 100));
      break;
    case 2:
      shp.AddRaw(200, y, RandomRows(random, 80, 10));
      break;  // reaches past the canvas
    default:
      shp.Add({.X = x, .Y = y, .CX = 0, .CY = 4});
      break;
  }
}

TEST(ShpParallelDecode, EveryImageOfALargeFileDecodesAsItDoesAlone) {
  constexpr int kImages = 96;  // 96 canvases of 256 x 256: far above the threshold for threads
  std::mt19937 random(7);
  TShpFixture whole(256, 256);
  std::vector<TShpFixture> alone;
  for (int i = 0; i < kImages; ++i) {
    std::mt19937 same = random;
    AddImage(whole, random, i);
    alone.emplace_back(256, 256);
    AddImage(alone.back(), same, i);
  }
  TSHP_TS reader;
  reader.LoadFromBytes(whole.Bytes(), "whole.shp");
  ASSERT_EQ(reader.ImageCount(), kImages);
  for (int i = 0; i < kImages; ++i) {
    TSHP_TS single;
    single.LoadFromBytes(alone[static_cast<std::size_t>(i)].Bytes(), "alone.shp");
    ASSERT_EQ(reader.IsValid(i), single.IsValid(0)) << "image " << i;
    EXPECT_EQ(reader.IsValid(i), i % 4 < 2) << "image " << i;
    if (reader.IsValid(i)) {
      EXPECT_TRUE(reader.Image(i) == single.Image(0)) << "image " << i;
    }
  }
}

}  // namespace
