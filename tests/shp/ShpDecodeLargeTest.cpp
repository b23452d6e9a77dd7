// Images large enough that the reader turns their rows into columns in whole squares as well as
// in the rows and columns left over, raw and run-length alike, with lines that spill into the row
// below in the middle of such a box.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"

namespace {

// 37 x 29 pixels, a fifth of them transparent, so both kinds of run occur.
TPixelRows Pixels(int cx, int cy) {
  std::mt19937 rng(4711);
  TPixelRows rows(static_cast<std::size_t>(cy), std::vector<uint8_t>(static_cast<std::size_t>(cx)));
  for (auto& row : rows)
    for (uint8_t& p : row) p = rng() % 5 == 0 ? 0 : static_cast<uint8_t>(1 + rng() % 255);
  return rows;
}

TEST(ShpDecodeLarge, RawAndRunLengthBoxesComeBackPixelForPixel) {
  const TPixelRows pixels = Pixels(37, 29);
  TShpFixture shp(50, 40);
  shp.AddRaw(3, 5, pixels);
  shp.AddRunLengthPixels(3, 5, pixels);
  shp.AddRaw(13, 11, pixels);  // the box touching the right and bottom edges
  TSHP_TS reader;
  reader.LoadFromBytes(shp.Bytes(), "large.shp");
  ASSERT_EQ(reader.ImageCount(), 3);
  const T_SHP_Canvas expected = CanvasWithBox(50, 40, 3, 5, pixels);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(reader.IsValid(i)) << "image " << i;
    EXPECT_EQ(reader.Image(i), expected) << "image " << i << "\n" << CanvasText(reader.Image(i));
  }
  ASSERT_TRUE(reader.IsValid(2));
  EXPECT_EQ(reader.Image(2), CanvasWithBox(50, 40, 13, 11, pixels));
}

TEST(ShpDecodeLarge, SpilledPixelsStayWhereTheNextLineDoesNotWrite) {
  // A box of 20 x 18 at (2, 3). Line 0 holds 25 literals: 20 fill its row, 5 spill to the start
  // of row 1. Line 1 places one transparent pixel and one literal, so the spilled pixels at box
  // columns 2 to 4 survive. Line 2 fills its row exactly with a transparent run after literals.
  std::vector<uint8_t> first;
  for (int i = 1; i <= 25; ++i) first.push_back(static_cast<uint8_t>(i));
  std::vector<TShpLine> lines = {TShpLine(first), TShpLine({0, 1, 101}),
                                 TShpLine({7, 7, 7, 0, 30})};
  for (int r = 3; r < 18; ++r) lines.push_back(TShpLine({0, 4, static_cast<uint8_t>(100 + r)}));
  TShpFixture shp(30, 30);
  shp.AddRunLength(2, 3, 20, lines);

  TPixelRows box(18, std::vector<uint8_t>(20, 0));
  for (int c = 0; c < 20; ++c) box[0][c] = static_cast<uint8_t>(c + 1);
  box[1] = {0, 101, 23, 24, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  box[2][0] = box[2][1] = box[2][2] = 7;
  for (int r = 3; r < 18; ++r) box[r][4] = static_cast<uint8_t>(100 + r);

  TSHP_TS reader;
  reader.LoadFromBytes(shp.Bytes(), "spill.shp");
  ASSERT_TRUE(reader.IsValid(0));
  EXPECT_EQ(reader.Image(0), CanvasWithBox(30, 30, 2, 3, box)) << CanvasText(reader.Image(0));
}

TEST(ShpDecodeLarge, SpillPastTheLastCanvasRowMakesTheImageInvalid) {
  // The box's last row is the canvas's last row; its line spills one pixel below the canvas.
  std::vector<TShpLine> lines(16, TShpLine({0, 17, 5}));
  std::vector<uint8_t> last(21, 9);
  lines.push_back(TShpLine(last));
  TShpFixture shp(24, 20);
  shp.AddRunLength(1, 3, 20, lines);
  TSHP_TS reader;
  reader.LoadFromBytes(shp.Bytes(), "spill-out.shp");
  EXPECT_FALSE(reader.IsValid(0));
}

}  // namespace
