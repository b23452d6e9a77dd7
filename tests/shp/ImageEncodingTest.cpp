// The encoder that the sample data and the fixtures build files with: its bytes where they are
// easy to state, and round trips through the reader where they are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shp/ImageEncoding.h"
#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "tests/support/ShpFixture.h"

namespace {

TEST(ImageEncoding, RunLengthCodesOfOneRow) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Row;
    std::vector<uint8_t> Codes;
  };
  // A count byte holds at most 255, so the 300 zeros must split into two codes, 0 255 and 0 45,
  // before the literal 9.
  std::vector<uint8_t> longGap(300, 0);
  longGap.push_back(9);
  // The expected codes are those of the row alone, without the two-byte length that opens each
  // line in a file. A gap that ends the row yields no codes, so an all-transparent row yields
  // none.
  const TCase cases[] = {
      {"literals and a gap", {4, 0, 0, 5}, {4, 0, 2, 5}},
      {"leading gap, trailing gap left out", {0, 0, 5, 0, 0}, {0, 2, 5}},
      {"all transparent", {0, 0, 0}, {}},
      {"gap longer than one count byte", longGap, {0, 255, 0, 45, 9}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RunLengthCodes(c.Row.data(), static_cast<int>(c.Row.size())), c.Codes) << c.Name;
  }
}

TEST(ImageEncoding, RawAndRunLengthBoxesReadBackUnchanged) {
  // Wide enough for gaps past 255 pixels, with empty rows and pixels at both box edges.
  constexpr int kWidth = 600;
  constexpr int kHeight = 7;
  T_SHP_Canvas canvas(kWidth, kHeight);
  // Set pixels get 1 to 250, never the transparent 0. Row 3 stays empty, and row 5 has one pixel
  // in every 11 columns where the other rows have four.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (y != 3 && (x * 7 + y * 13) % 11 < (y == 5 ? 1 : 4)) canvas[x][y] = 1 + (x + y) % 250;
  // These two pixels fill the top left and bottom right corners of the box below, whose right and
  // bottom edges are exclusive.
  canvas[2][1] = 200;
  canvas[kWidth - 1][6] = 201;

  const TRect box{2, 1, kWidth, kHeight};
  const std::vector<uint8_t> file =
      AssembleShpFile(kWidth, kHeight,
                      {{box, kShpCompressionRunLength, EncodeRunLength(canvas, box)},
                       {box, kShpCompressionRaw, EncodeRaw(canvas, box)}});

  // Only the box travels; the reader puts it back on an empty canvas.
  T_SHP_Canvas expected(kWidth, kHeight);
  // The pattern also sets pixels left of and above the box, such as (0, 0), so the whole canvas
  // would not match what is read back.
  for (int x = box.Left; x < kWidth; ++x)
    for (int y = box.Top; y < kHeight; ++y) expected[x][y] = canvas[x][y];

  TSHP_TS reader;
  reader.LoadFromBytes(file, "encoded.shp");
  ASSERT_EQ(reader.ImageCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(reader.IsValid(i)) << i;
    EXPECT_EQ(reader.IsCompressed(i), i == 0);
    EXPECT_TRUE(reader.Image(i) == expected) << i;
  }
}

TEST(ImageEncoding, AssembledFileLaysOutHeadersAndDataInOrder) {
  T_SHP_Canvas canvas(5, 4);
  canvas[1][2] = 3;
  canvas[2][2] = 4;
  const TRect box{1, 2, 3, 3};
  const std::vector<uint8_t> file =
      AssembleShpFile(5, 4,
                      {{box, kShpCompressionRaw, EncodeRaw(canvas, box)},
                       {},
                       {box, kShpCompressionRunLength, {4, 0, 3, 4}}});

  ASSERT_EQ(file.size(), 8u + 3 * 24 + 2 + 0 + 4);
  EXPECT_EQ(ReadInt16(file.data() + 2), 5);
  EXPECT_EQ(ReadInt16(file.data() + 4), 4);
  EXPECT_EQ(ReadInt16(file.data() + 6), 3);
  // The data starts after the 8-byte file header and three 24-byte image headers, at 80. The first
  // image takes two bytes and the empty one none, so the second and third share offset 82.
  const int32_t offsets[] = {80, 82, 82};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadInt32(file.data() + 8 + 24 * i + 20), offsets[i]) << i;
  EXPECT_EQ(ReadInt32(file.data() + 8 + 24 * 2 + 8), 3);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 80, file.begin() + 82),
            (std::vector<uint8_t>{3, 4}));
}

TEST(ImageEncoding, RefusesABoxOutsideTheCanvas) {
  const T_SHP_Canvas canvas(4, 4);
  // Each box crosses a single edge of the canvas: left, right, then bottom.
  for (const TRect box : {TRect{-1, 0, 1, 2}, TRect{3, 0, 5, 2}, TRect{0, 3, 1, 5}}) {
    EXPECT_THROW(EncodeRaw(canvas, box), std::invalid_argument);
    EXPECT_THROW(EncodeRunLength(canvas, box), std::invalid_argument);
  }
}

}  // namespace
