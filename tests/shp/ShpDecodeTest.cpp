// Decoding single images: raw and run-length data at the edges of the format, and the bounds
// rule that turns an image reading outside the file or writing outside the canvas invalid.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"

namespace {

// Builds small sprite files in memory, decodes them and compares the canvases with hand-written
// rows. Raw and Rle make a file with one image on a 12 x 6 canvas, optionally altered by a tweak.
// A TDecodeCase pairs such a file with the expected result, and Check loads it into a fresh reader
// and settles validity before it compares a canvas. The last two tests build files of several
// images themselves, to show that a bad image leaves its neighbours decodable.
constexpr int kWidth = 12;
constexpr int kHeight = 6;

using TTweak = std::function<void(TShpFixture&)>;
using TBytes = std::vector<uint8_t>;

// The tweak runs after AddRaw and before Bytes, so it can overwrite header fields such as Offset
// or CX that adding the image has set.
TBytes Raw(int x, int y, const TPixelRows& rows, const TTweak& tweak = nullptr) {
  TShpFixture shp(kWidth, kHeight);
  shp.AddRaw(x, y, rows);
  if (tweak) tweak(shp);
  return shp.Bytes();
}

// cx is given separately because the codes of a line do not fix the width of the box: twelve
// literals in a box of CX 10 are a wanted case, and so is a line that stops early.
TBytes Rle(int x, int y, int cx, const std::vector<TShpLine>& lines,
           const TTweak& tweak = nullptr) {
  TShpFixture shp(kWidth, kHeight);
  shp.AddRunLength(x, y, cx, lines);
  if (tweak) tweak(shp);
  return shp.Bytes();
}

// count must not exceed the size, since the unsigned subtraction would wrap round to a huge
// length.
TBytes DropLast(TBytes bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

// Changes image 0, so the fixture must already hold an image when the tweak runs. With int64_t a
// case can pass 0x80000000 unchanged, although it lies above the largest signed 32-bit value.
TTweak SetOffset(int64_t offset) {
  return [offset](TShpFixture& shp) { shp[0].Offset = offset; };
}

// Both ends are included: Literals(1, 10) is one row of ten pixels. Callers take that row with [0]
// to set it beside others.
TPixelRows Literals(int from, int to) {
  std::vector<uint8_t> row;
  for (int v = from; v <= to; ++v) row.push_back(static_cast<uint8_t>(v));
  return {row};
}

// 1 .. 12 as one run-length line.
const TShpLine kTwelveLiterals{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// X, Y and Expect count only when Valid is true. Rows may be shorter than the box or left out, and
// the pixels they do not name are expected to be 0.
struct TDecodeCase {
  const char* Name;
  TBytes File;
  bool Valid;
  int X = 0;  // where the expected rows sit on the canvas
  int Y = 0;
  TPixelRows Expect = {};
};

// A failing ASSERT leaves Check but not the calling test, so the remaining cases of a table still
// run. The trace adds the case name to a failure, which would otherwise point at the same line for
// all of them.
void Check(const TDecodeCase& c) {
  SCOPED_TRACE(c.Name);
  TSHP_TS reader;
  reader.LoadFromBytes(c.File, "case.shp");
  ASSERT_GE(reader.ImageCount(), 1);
  ASSERT_EQ(reader.IsValid(0), c.Valid);
  if (!c.Valid) {
    EXPECT_THROW(reader.Image(0), ERangeError) << "an invalid image keeps no canvas";
    // Leaving here also keeps the cases with a negative canvas size away from CanvasWithBox.
    return;
  }
  const T_SHP_Canvas expected = CanvasWithBox(reader.Width(), reader.Height(), c.X, c.Y, c.Expect);
  EXPECT_EQ(reader.Image(0), expected) << "got:\n"
                                       << CanvasText(reader.Image(0)) << "expected:\n"
                                       << CanvasText(expected);
}

// A raw image needs its whole box on the canvas and all CX * CY bytes in the file. Column 10 with
// three pixels ends at 13, past the width of 12; row 5 with two rows ends at 7, past the height of
// 6. The offset itself may point anywhere in the file, even at the header: its first four bytes
// are 0, 0, 12, 0.
TEST(ShpDecode, RawImages) {
  const TDecodeCase cases[] = {
      {"box rows in reading order",
       Raw(4, 1, {{1, 2, 3}, {4, 5, 6}}),
       true,
       4,
       1,
       {{1, 2, 3}, {4, 5, 6}}},
      {"box filling the canvas", Raw(0, 0, TPixelRows(kHeight, TBytes(kWidth, 9))), true, 0, 0,
       TPixelRows(kHeight, TBytes(kWidth, 9))},
      {"past the right edge", Raw(10, 0, {{1, 2, 3}}), false},
      {"at a negative column", Raw(-1, 0, {{1, 2}}), false},
      {"past the bottom", Raw(0, 5, {{1}, {2}}), false},
      {"at a negative row", Raw(0, -1, {{1}, {2}}), false},
      {"data one byte short", DropLast(Raw(0, 0, {{1, 2}, {3, 4}}), 1), false},
      {"offset 0 reads the file header as pixels",
       Raw(0, 0, {{7, 7, 7, 7}}, SetOffset(0)),
       true,
       0,
       0,
       {{0, 0, kWidth, 0}}},
      {"offset at the end of the file", Raw(0, 0, {{1}}, SetOffset(8 + 24 + 1)), false},
      {"offset -1", Raw(0, 0, {{1}}, SetOffset(-1)), false},
      {"offset at the top of the 32-bit range", Raw(0, 0, {{1}}, SetOffset(0x7FFFFFFF)), false},
      {"offset at the bottom of the 32-bit range", Raw(0, 0, {{1}}, SetOffset(0x80000000)), false},
  };
  for (const TDecodeCase& c : cases) Check(c);
}

TEST(ShpDecode, SizeAndCompressionFields) {
  // A valid 2 x 2 raw image to start from, so that the one field a case changes is what makes it
  // invalid.
  const auto field = [](TTweak tweak) { return Raw(0, 0, {{1, 2}, {3, 4}}, tweak); };
  const TDecodeCase cases[] = {
      {"CX 0", field([](TShpFixture& s) { s[0].CX = 0; }), false},
      {"CY 0", field([](TShpFixture& s) { s[0].CY = 0; }), false},
      {"CX -32768 (bytes 00 80)", field([](TShpFixture& s) { s[0].CX = 0x8000; }), false},
      {"CY -1", field([](TShpFixture& s) { s[0].CY = -1; }), false},
      {"negative canvas width", field([](TShpFixture& s) { s.Width = -12; }), false},
      {"empty run-length image on a canvas of negative height",
       Rle(0, 0, 3, {{}}, [](TShpFixture& s) { s.Height = -1; }), false},
      // Only the low 16 bits of Compression count.
      {"compression bytes 03 00 01 00 are run-length",
       Rle(0, 0, 3, {{1, 0, 1, 3}}, [](TShpFixture& s) { s[0].Compression = 0x00010003; }),
       true,
       0,
       0,
       {{1, 0, 3}}},
      {"compression bytes 00 00 03 00 are raw",
       Raw(0, 0, {{4, 0}, {1, 3}}, [](TShpFixture& s) { s[0].Compression = 0x00030000; }),
       true,
       0,
       0,
       {{4, 0}, {1, 3}}},
  };
  for (const TDecodeCase& c : cases) Check(c);

  TSHP_TS reader;
  // Indices 6 and 7 are the two compression cases at the end of the table; a case inserted before
  // them shifts these numbers.
  reader.LoadFromBytes(cases[6].File, "rle.shp");
  EXPECT_TRUE(reader.IsCompressed(0));
  reader.LoadFromBytes(cases[7].File, "raw.shp");
  EXPECT_FALSE(reader.IsCompressed(0));
}

// A line starts with a 16-bit length that counts its own two bytes, so lengths 0, 1 and 2 all
// leave no codes. In the budget case, length 4 leaves two bytes, 5 and 0; the count 2 is still
// read, and the next line starts after it. Literals beyond CX go on into the next row, while a
// transparent run stops at CX: after 1 2 3 4 in a box of CX 10, a run of 9 is cut to 6 and the
// literal 7 lands in the next row.
TEST(ShpDecode, RunLengthLines) {
  const TDecodeCase cases[] = {
      {"transparent run clamped at CX",
       Rle(0, 0, 10, {{1, 2, 3, 4, 0, 9, 7}, {}}),
       true,
       0,
       0,
       {{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, {7}}},
      {"clamped run in the bottom canvas row stays inside",
       Rle(2, 5, 10, {{1, 2, 3, 4, 0, 9}}),
       true,
       2,
       5,
       {{1, 2, 3, 4}}},
      {"transparent run after spilled pixels places nothing",
       Rle(0, 0, 3, {{1, 2, 3, 4, 0, 5, 6}, {}}),
       true,
       0,
       0,
       {{1, 2, 3}, {4, 6}}},
      {"line length 0 is an empty line",
       Rle(0, 0, 3, {TShpLine({}, 0), {5, 6, 7}}),
       true,
       0,
       0,
       {{}, {5, 6, 7}}},
      {"line length 1 is an empty line",
       Rle(0, 0, 3, {TShpLine({}, 1), {5, 6, 7}}),
       true,
       0,
       0,
       {{}, {5, 6, 7}}},
      {"line length 2 is an empty line",
       Rle(0, 0, 3, {TShpLine({}, 2), {5, 6, 7}}),
       true,
       0,
       0,
       {{}, {5, 6, 7}}},
      {"zero code ending the budget still takes its count byte",
       Rle(0, 0, 4, {TShpLine({5, 0, 2}, 4), {6, 6}}),
       true,
       0,
       0,
       {{5}, {6, 6}}},
      {"12 literals in CX 10 spill into the next row",
       Rle(0, 0, 10, {kTwelveLiterals, {}}),
       true,
       0,
       0,
       {Literals(1, 10)[0], {11, 12}}},
      {"next line's transparent run clears spilled pixels",
       Rle(0, 0, 10, {kTwelveLiterals, {0, 2, 5}}),
       true,
       0,
       0,
       {Literals(1, 10)[0], {0, 0, 5}}},
      {"next line keeps spilled pixels it does not reach",
       Rle(0, 0, 10, {kTwelveLiterals, {7}}),
       true,
       0,
       0,
       {Literals(1, 10)[0], {7, 12}}},
      {"spill of the last line lands below the box",
       Rle(0, 2, 10, {kTwelveLiterals}),
       true,
       0,
       2,
       {Literals(1, 10)[0], {11, 12}}},
      {"spill of the last line past the canvas bottom", Rle(0, 5, 10, {kTwelveLiterals}), false},
      // A row filled exactly, by literals or by a transparent run, sends later literals on to
      // the next row; a transparent run in between places nothing.
      {"literals that fill the row exactly, then more",
       Rle(0, 0, 3, {{1, 2, 3, 0, 4, 5}, {}}),
       true,
       0,
       0,
       {{1, 2, 3}, {5}}},
      {"a transparent run that fills the row exactly, then literals",
       Rle(0, 0, 3, {{1, 0, 2, 7}, {}}),
       true,
       0,
       0,
       {{1, 0, 0}, {7}}},
  };
  for (const TDecodeCase& c : cases) Check(c);
}

// Unlike a raw box, a run-length box may hang over the canvas as long as nothing is placed there.
// From column 8, four literals fill columns 8 to 11 and pass, and a fifth would need column 12.
// Transparent runs count as placed too: a run of 5 from column 8 also reaches column 12.
TEST(ShpDecode, RunLengthBoundsCountOnlyPlacedPixels) {
  const TDecodeCase cases[] = {
      {"box past the right edge, lines stop inside",
       Rle(8, 0, 10, {{1, 2, 3, 4}}),
       true,
       8,
       0,
       {{1, 2, 3, 4}}},
      {"literal past the right edge", Rle(8, 0, 10, {{1, 2, 3, 4, 5}}), false},
      {"transparent run past the right edge", Rle(8, 0, 10, {{0, 5}}), false},
      {"box at a negative column, nothing placed", Rle(-3, 0, 3, {{}}), true, 0, 0, {}},
      {"pixel at a negative column", Rle(-1, 0, 3, {{1}}), false},
      {"box below the canvas, nothing placed", Rle(0, 40, 3, {{}, {}}), true, 0, 0, {}},
      {"pixel below the canvas", Rle(0, 6, 3, {{1}}), false},
  };
  for (const TDecodeCase& c : cases) Check(c);
}

// The cuts are counted in bytes: a line with one literal takes three, so dropping two from the end
// leaves half of the second line's length. Length 3 with the single code 0 makes the decoder look
// for a count byte where the file has ended.
TEST(ShpDecode, RunLengthReadsStayInsideTheFile) {
  const TDecodeCase cases[] = {
      {"file ends inside a line", DropLast(Rle(0, 0, 3, {{1, 2, 3}}), 1), false},
      {"file ends before a count byte", Rle(0, 0, 3, {TShpLine({0}, 3)}), false},
      {"file ends inside a line length", DropLast(Rle(0, 0, 3, {{1}, {2}}), 2), false},
      {"line length longer than the file", Rle(0, 0, 3, {TShpLine({1}, 100)}), false},
      {"offset at the end of the file", Rle(0, 0, 3, {{1}}, SetOffset(8 + 24 + 3)), false},
      {"offset -1", Rle(0, 0, 3, {{1}}, SetOffset(-1)), false},
      {"offset at the top of the 32-bit range", Rle(0, 0, 3, {{1}}, SetOffset(0x7FFFFFFF)), false},
      {"offset at the bottom of the 32-bit range", Rle(0, 0, 3, {{1}}, SetOffset(0x80000000)),
       false},
  };
  for (const TDecodeCase& c : cases) Check(c);
}

TEST(ShpDecode, BrokenImagesDoNotSpoilTheOthers) {
  TShpFixture shp(8, 8);
  shp.AddRaw(0, 0, {{1, 2}});                   // 0 good
  shp.Add({.X = 0, .Y = 0, .CX = 0, .CY = 3});  // 1 no size
  shp.AddRaw(7, 0, {{3, 3}});                   // 2 past the right edge
  // AddRunLength hands back the header it added, so the offset can be changed in the same
  // statement.
  shp.AddRunLength(0, 0, 2, {{4}})              // 3 data outside the file
      .Offset = 100000;
  shp.AddRunLength(1, 6, 2, {{5, 6}, {0, 1, 7}});  // 4 good
  TSHP_TS reader;
  reader.LoadFromBytes(shp.Bytes(), "mixed.shp");

  ASSERT_EQ(reader.ImageCount(), 5);
  const bool valid[] = {true, false, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.IsValid(i), valid[i]) << i;
  EXPECT_EQ(reader.Image(0), CanvasWithBox(8, 8, 0, 0, {{1, 2}}));
  EXPECT_EQ(reader.Image(4), CanvasWithBox(8, 8, 1, 6, {{5, 6}, {0, 7}}));
}

// The header count is raised to five although three images were added. The reader has to keep all
// five entries and report separately whether an entry has a header and whether its image decodes:
// image 2 has the first but not the second.
TEST(ShpDecode, FileCutShortKeepsEveryEntry) {
  TShpFixture shp(8, 8);
  shp.AddRaw(0, 0, {{1, 2}});
  shp.AddRunLength(2, 2, 3, {{3}});
  shp.AddRaw(4, 4, {{4, 5}});
  shp.NumImages = 5;  // headers 3 and 4 would lie past the end of the file
  // Cut inside the data of image 2.
  TSHP_TS reader;
  // Image 2 has two pixel bytes, and the cut keeps the first of them.
  reader.LoadFromBytes(shp.BytesCutAt(static_cast<std::size_t>(shp.DataOffsetOf(2) + 1)),
                       "cut.shp");

  ASSERT_EQ(reader.ImageCount(), 5);
  const bool valid[] = {true, true, false, false, false};
  const bool header[] = {true, true, true, false, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(reader.IsValid(i), valid[i]) << i;
    EXPECT_EQ(reader.HasImageHeader(i), header[i]) << i;
    // Without a header there is no compression field to read, so such an entry must not claim to
    // be compressed.
    EXPECT_FALSE(reader.IsCompressed(i) && !header[i]) << i;
  }
  EXPECT_EQ(reader.Image(0), CanvasWithBox(8, 8, 0, 0, {{1, 2}}));
  EXPECT_EQ(reader.Image(1), CanvasWithBox(8, 8, 2, 2, {{3}}));
  EXPECT_THROW(reader.ImageHeaderOf(3), ERangeError);
}

}  // namespace
