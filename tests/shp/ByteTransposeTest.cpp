// Rows of bytes into columns, both ways the editor has (16-byte registers and 8-byte words): whole
// squares, the rows and columns left over beside them, and strides wider than the block, checked
// against the plain byte-by-byte definition.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "shp/ByteTranspose.h"

namespace {

struct TShape {
  int Rows;
  int Columns;
  int SrcPad;  // bytes after each source row
  int DstPad;  // bytes after each destination column
};

void PrintTo(const TShape& s, std::ostream* out) {
  *out << s.Rows << " rows x " << s.Columns << " columns, padding " << s.SrcPad << "/" << s.DstPad;
}

using TTranspose = void (*)(const uint8_t*, std::ptrdiff_t, uint8_t*, std::ptrdiff_t, int, int);

class ByteTranspose : public ::testing::TestWithParam<std::tuple<TTranspose, TShape>> {};

TEST_P(ByteTranspose, PutsEveryByteOfEveryRowIntoItsColumn) {
  const auto [transpose, s] = GetParam();
  const int srcStride = s.Columns + s.SrcPad;
  const int dstStride = s.Rows + s.DstPad;
  std::vector<uint8_t> src(static_cast<std::size_t>(s.Rows) * srcStride);
  // Every byte of a block up to 16 x 16 differs from the others, so a byte put in the wrong
  // place cannot pass for the right one.
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + i / 251);
  constexpr uint8_t kUntouched = 0xEE;
  std::vector<uint8_t> dst(static_cast<std::size_t>(s.Columns) * dstStride, kUntouched);

  transpose(src.data(), srcStride, dst.data(), dstStride, s.Rows, s.Columns);

  for (int c = 0; c < s.Columns; ++c) {
    for (int r = 0; r < dstStride; ++r) {
      const uint8_t got = dst[static_cast<std::size_t>(c) * dstStride + r];
      if (r < s.Rows) {
        ASSERT_EQ(got, src[static_cast<std::size_t>(r) * srcStride + c])
            << "row " << r << " column " << c;
      } else {
        ASSERT_EQ(got, kUntouched) << "padding after column " << c << " was written";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ByteTranspose,
    ::testing::Combine(
        ::testing::Values(&TransposeBytes, &TransposeBytesInWords),
        ::testing::Values(TShape{1, 1, 0, 0}, TShape{8, 8, 0, 0}, TShape{16, 16, 0, 0},
                          TShape{32, 48, 0, 0},  // whole squares only
                          TShape{7, 9, 0, 0},    // less than a square of rows
                          TShape{9, 7, 0, 0},    // less than a square of columns
                          TShape{17, 23, 0, 0},  // squares with rows and columns left over
                          TShape{41, 37, 0, 0},  // 16-squares, then 8-squares, then bytes
                          TShape{24, 8, 5, 3},   // strides wider than the block
                          TShape{16, 40, 1, 11}, TShape{3, 1, 0, 2}, TShape{1, 19, 4, 0})));

TEST(ByteTransposeEmpty, WritesNothingForAnEmptyBlock) {
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[4] = {9, 9, 9, 9};
  for (TTranspose transpose : {&TransposeBytes, &TransposeBytesInWords}) {
    transpose(src, 2, dst, 2, 0, 2);
    transpose(src, 2, dst, 2, 2, 0);
    transpose(src, 2, dst, 2, -1, 2);
  }
  EXPECT_EQ(dst[0], 9);
  EXPECT_EQ(dst[3], 9);
}

}  // namespace
