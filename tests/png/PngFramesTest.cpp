// PNG files read in as frames of a sprite: every kind of PNG, through the palette in use, and the
// files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "palette/Dithering.h"
#include "png/PngFrames.h"
#include "png/PngImage.h"
#include "tests/png/PngTestPalette.h"
#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"

namespace {

using TRows = std::vector<std::vector<uint8_t>>;

// Reads one file through the import that takes a list. Width and height are the sprite's frame
// size, and an image of another size makes the import throw. A GoogleTest ASSERT cannot be used in
// a function that returns a value, so an empty result is reported and then replaced by an empty
// canvas instead of being indexed.
T_SHP_Canvas ReadOne(const std::string& file, int width, int height) {
  std::vector<T_SHP_Canvas> frames =
      ReadPngFrames({file}, width, height, png_test::PaletteColours());
  EXPECT_EQ(frames.size(), 1u);
  return frames.empty() ? T_SHP_Canvas() : frames[0];
}

TEST(PngFrames, EveryKindOfPngBecomesPaletteIndices) {
  TTempDir folder;
  // The fields are index, red, green, blue and grey; for an RGB image only the three colour fields
  // count.
  const png_color_16 greyKey{0, 128, 128, 128, 0};
  struct TCase {
    const char* Kind;
    int ColourType, BitDepth;
    // At 16 bits a sample takes two bytes, high byte first; below 8 bits each sample still has a
    // byte of its own here.
    TRows Samples;  // one row of four pixels
    std::vector<uint8_t> Indices;
    const png_color_16* Transparent = nullptr;
  };
  // Special indices need an exact match here: (250, 0, 0) goes to 40 although the remap red at 16
  // is nearer, while (252, 0, 0) gets 16. Likewise (4, 4, 4) goes to 3, and only pure black to 1.
  // Alpha 127 gives index 0 and alpha 128 counts as opaque. Grey 128 gives 2, the first of the
  // many mid grey entries. The indexed case keeps 9 and 15, which a colour match would have turned
  // into 2 as well.
  const TCase cases[] = {
      {"RGB", PNG_COLOR_TYPE_RGB, 8, {{0, 0, 0, 4, 4, 4, 255, 255, 255, 250, 0, 0}}, {1, 3, 4, 40}},
      {"RGBA",
       PNG_COLOR_TYPE_RGB_ALPHA,
       8,
       {{0, 0, 0, 0, 252, 0, 0, 255, 255, 255, 255, 128, 128, 128, 128, 127}},
       {0, 16, 4, 0}},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {{0, 6, 255, 128}}, {1, 3, 4, 2}},
      {"grey with alpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       8,
       {{255, 0, 255, 255, 0, 128, 128, 127}},
       {0, 4, 1, 0}},
      {"16-bit RGB",  // 0x0404 and 0xFCFC scale to 4 and 252 exactly
       PNG_COLOR_TYPE_RGB,
       16,
       {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4, 4, 4, 4, 4, 4,
         0xFC, 0xFC, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0}},
       {4, 3, 16, 1}},
      {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1, {{0, 1, 1, 0}}, {1, 4, 4, 1}},
      {"RGB with a transparent colour",
       PNG_COLOR_TYPE_RGB,
       8,
       {{128, 128, 128, 0, 0, 0, 255, 255, 255, 250, 0, 0}},
       {0, 1, 4, 40},
       &greyKey},
      {"indexed: the indices as they are",
       PNG_COLOR_TYPE_PALETTE,
       4,
       {{0, 15, 3, 9}},
       {0, 15, 3, 9}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const std::string file = folder.File("image.png");
    ASSERT_TRUE(WritePng(file, 4, c.ColourType, c.BitDepth, c.Samples, false, c.Transparent));
    const T_SHP_Canvas frame = ReadOne(file, 4, 1);
    EXPECT_EQ(frame, CanvasWithBox(4, 1, 0, 0, {c.Indices})) << CanvasText(frame);
  }
}

// An interlaced image fills its rows over seven passes; every pixel must come from the last.
TEST(PngFrames, InterlacedTruecolourImagesComeOutWhole) {
  TTempDir folder;
  // The last pixel's colour is close to entry 3, but its zero alpha must decide and give 0.
  const uint8_t pixels[4][4] = {
      {0, 0, 0, 255}, {255, 255, 255, 255}, {250, 0, 0, 255}, {9, 9, 9, 0}};
  const uint8_t indices[4] = {1, 4, 40, 0};
  TRows samples(9), expected(9);
  // Interlacing repeats over blocks of 8 x 8, so 11 x 9 leaves blocks cut off at the right and
  // bottom edges.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 11; ++x) {
      // A step right adds 3 and a step down adds 1, so direct neighbours always differ and a pixel
      // placed one column or one row off is noticed.
      const int which = (x * 3 + y) % 4;
      samples[y].insert(samples[y].end(), pixels[which], pixels[which] + 4);
      expected[y].push_back(indices[which]);
    }
  }
  const std::string file = folder.File("interlaced.png");
  ASSERT_TRUE(WritePng(file, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples, true));
  const T_SHP_Canvas frame = ReadOne(file, 11, 9);
  EXPECT_EQ(frame, CanvasWithBox(11, 9, 0, 0, expected)) << CanvasText(frame);
}

// The import's colour options reach the matcher: remap colours let a colour near the remap red
// take it, and dithering gives a plain image what the ditherer makes of its rows, and an
// interlaced image of the same pixels the same frame.
TEST(PngFrames, ColourOptionsApplyToPlainAndInterlacedImages) {
  TTempDir folder;
  constexpr int kWidth = 13, kHeight = 9;
  TRows rows(kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The cast wraps in the last column from row 6 on: 20 * 12 + 3 * 6 = 258 becomes 2. The
      // files and the expected frame come from the same rows, so both see the same value.
      const auto v = static_cast<uint8_t>(20 * x + 3 * y);
      const bool hole = (x + y) % 7 == 0;
      rows[y].insert(rows[y].end(), {v, v, static_cast<uint8_t>(v / 2), uint8_t(hole ? 0 : 255)});
    }
  // Bytes 0 to 3 of row 4 are the red, green, blue and alpha of its first pixel, which becomes an
  // opaque (250, 0, 0).
  rows[4][0] = 250;  // a red next to the remap red
  rows[4][1] = rows[4][2] = 0;
  rows[4][3] = 255;
  const std::string plain = folder.File("plain.png");
  const std::string interlaced = folder.File("interlaced.png");
  ASSERT_TRUE(WritePng(plain, kWidth, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows));
  ASSERT_TRUE(WritePng(interlaced, kWidth, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows, true));

  const TColourOptions options = {.Dither = true, .Remap = true};
  TColourMatcher matcher(png_test::PaletteColours(), options);
  TDitherer ditherer(matcher, kWidth);
  TRows expected(kHeight, std::vector<uint8_t>(kWidth));
  // One ditherer takes the rows from the top down, the order in which a plain PNG stores them.
  for (int y = 0; y < kHeight; ++y) ditherer.MapRow(rows[y].data(), expected[y].data());
  // Makes sure that the remap option shows in the expected frame: without it this red would get
  // 40.
  EXPECT_EQ(expected[4][0], 16);

  const std::vector<T_SHP_Canvas> frames =
      ReadPngFrames({plain, interlaced}, kWidth, kHeight, png_test::PaletteColours(), options);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], CanvasWithBox(kWidth, kHeight, 0, 0, expected)) << CanvasText(frames[0]);
  EXPECT_EQ(frames[1], frames[0]) << CanvasText(frames[1]);
  const std::vector<T_SHP_Canvas> undithered =
      ReadPngFrames({plain}, kWidth, kHeight, png_test::PaletteColours());
  EXPECT_NE(undithered[0], frames[0]);
  // A canvas is indexed by column and then row, so this is the pixel that expected[4][0] names
  // above. With the options left out it falls back to the ordinary index.
  EXPECT_EQ(undithered[0][0][4], 40);
}

TEST(PngFrames, RefusesFilesThatCannotBeFramesOfTheSprite) {
  TTempDir folder;
  const std::string good = folder.File("good.png");
  // Twelve bytes are four RGB pixels, so this file is a proper 4 x 2 frame.
  ASSERT_TRUE(WritePng(good, 4, PNG_COLOR_TYPE_RGB, 8, TRows(2, std::vector<uint8_t>(12, 7))));
  const std::string small = folder.File("small.png");
  ASSERT_TRUE(WritePng(small, 3, PNG_COLOR_TYPE_PALETTE, 8, TRows(2, std::vector<uint8_t>(3, 1))));
  const std::vector<uint8_t> goodBytes = TTempDir::Read(good);
  // The end chunk takes 12 bytes, so dropping 20 also removes the last 8 of the chunk before it.
  // The signature and header stay whole, and the failure comes only while the image is read.
  const std::string cut =
      folder.Write("cut.png", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 20));
  const std::string text = folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'});
  const std::string missing = folder.File("missing.png");
  const std::string pipe = folder.File("pipe.png");
  // Opening a pipe for reading normally waits for a writer, so an import that simply opened it
  // would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // nothing ever writes into it

  // Each text is only a part of the message to look for. For the cut file and the folder it stops
  // after the name, leaving the reason open.
  const std::pair<std::string, std::string> cases[] = {
      {small, Quoted(small) + " is 3 x 2 pixels, but the sprite's frames are 4 x 2 pixels."},
      {cut, "Cannot read " + Quoted(cut)},
      {text, Quoted(text) + " is not a PNG image."},
      {missing, "Cannot open " + Quoted(missing)},
      {pipe, "Cannot read " + Quoted(pipe) + ": it is not a regular file."},
      {folder.Path().string(), "Cannot read " + Quoted(folder.Path().string())},
  };
  for (const auto& [file, message] : cases) {
    try {
      // The good file comes first, so one bad file must refuse the whole list even after another
      // could be read.
      ReadPngFrames({good, file}, 4, 2, png_test::PaletteColours());
      ADD_FAILURE() << file << " was taken";
    } catch (const EPngError& failure) {
      EXPECT_NE(std::string(failure.what()).find(message), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
