// The compressed writer: each frame in the smaller of raw and run-length data, the shortest lines
// the reader's grammar allows, and every frame read back by the editor's reader exactly as it was.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "shp/CompressedShpWriter.h"
#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

using TFrames = std::vector<std::unique_ptr<T_SHP_Canvas>>;
using TBytes = std::vector<uint8_t>;

TShpDocumentView ViewOf(int width, int height, const TFrames& frames) {
  TShpDocumentView view{width, height, {}};
  for (const auto& frame : frames) view.Frames.push_back(frame.get());
  return view;
}

void ExpectReadsBackAs(const TBytes& file, int width, int height, const TFrames& frames) {
  TSHP_TS reader;
  reader.LoadFromBytes(file, "compressed.shp");
  ASSERT_EQ(reader.ImageCount(), static_cast<int>(frames.size()));
  EXPECT_EQ(reader.Width(), width);
  EXPECT_EQ(reader.Height(), height);
  for (int i = 0; i < reader.ImageCount(); ++i) {
    const T_SHP_Canvas blank(width, height);
    const T_SHP_Canvas& back = reader.IsValid(i) ? reader.Image(i) : blank;
    const T_SHP_Canvas& frame = *frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(back, frame) << "frame " << i << "\nwritten:\n"
                           << CanvasText(frame) << "read back:\n"
                           << CanvasText(back);
  }
}

// One row of a frame made of runs: transparent runs and runs of one or of varying indices, of
// lengths that cross the 255-pixel limit of a transparent run now and then.
void FillRowWithRuns(T_SHP_Canvas& frame, int y, std::mt19937& random) {
  for (int x = 0; x < frame.Width();) {
    const int kind = static_cast<int>(random() % 4);
    const int length = static_cast<int>(random() % 8 == 0 ? random() % 600 : random() % 12) + 1;
    const auto index = static_cast<uint8_t>(1 + random() % 255);
    for (int i = 0; i < length && x < frame.Width(); ++i, ++x)
      frame[x][y] = kind == 0 ? index : kind == 1 ? static_cast<uint8_t>(random() % 256) : 0;
  }
}

// Documents of every shape the reader takes: no frames, blank frames, single pixels, dense
// noise, run-heavy rows, shadow-only frames, frames that touch every edge of the canvas, and
// canvases from 1 pixel to several hundred wide.
TFrames RandomFrames(int width, int height, std::mt19937& random) {
  TFrames frames;
  for (int f = static_cast<int>(random() % 5); f > 0; --f) {
    auto& frame = *frames.emplace_back(std::make_unique<T_SHP_Canvas>(width, height));
    switch (random() % 6) {
      case 0:  // blank
        break;
      case 1:  // one pixel anywhere
        frame[random() % width][random() % height] = static_cast<uint8_t>(1 + random() % 255);
        break;
      case 2:  // noise of any density, zeros included
        for (int i = static_cast<int>(random() % (width * height + 1)); i > 0; --i)
          frame[random() % width][random() % height] = static_cast<uint8_t>(random() % 256);
        break;
      case 3:  // shadow: indices 0 and 1 only
        for (int x = 0; x < width; ++x)
          for (int y = 0; y < height; ++y) frame[x][y] = random() % 3 == 0 ? 1 : 0;
        break;
      default:  // rows of runs, some rows left blank
        for (int y = 0; y < height; ++y)
          if (random() % 4 != 0) FillRowWithRuns(frame, y, random);
        break;
    }
  }
  return frames;
}

// A frame of width x height with `rows` placed at (x, y).
std::unique_ptr<T_SHP_Canvas> FrameWith(int width, int height, int x, int y,
                                        const TPixelRows& rows) {
  return std::make_unique<T_SHP_Canvas>(CanvasWithBox(width, height, x, y, rows));
}

TPixelRows RowOf(std::initializer_list<std::pair<uint8_t, int>> runs) {
  std::vector<uint8_t> row;
  for (const auto& [index, count] : runs)
    row.insert(row.end(), static_cast<std::size_t>(count), index);
  return {row};
}

}  // namespace

TEST(CompressedShpWriter, RandomDocumentsReadBackUnchanged) {
  std::mt19937 random(20240518);
  for (int round = 0; round < 300; ++round) {
    const bool wide = round % 10 == 0;
    const int width = 1 + static_cast<int>(random() % (wide ? 700 : 40));
    const int height = 1 + static_cast<int>(random() % (wide ? 6 : 40));
    const TFrames frames = RandomFrames(width, height, random);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(width) + " x " +
                 std::to_string(height));
    const TBytes compressed = BuildCompressedShpBytes(ViewOf(width, height, frames));
    ExpectReadsBackAs(compressed, width, height, frames);
    EXPECT_LE(compressed.size(), BuildShpBytes(ViewOf(width, height, frames)).size());
  }
}

// Each frame is the row(s) given, placed at (3, 2) of a 400 x 8 canvas; the data is what a reader
// with the grammar in hand would call the shortest.
TEST(CompressedShpWriter, StoresEachFrameInTheShortestForm) {
  struct Case {
    std::string what;
    TPixelRows rows;
    uint32_t compression;
    TBytes data;
  };
  const Case cases[] = {
      {"one pixel is shorter raw", {{5}}, 0, {5}},
      {"raw when both are the same size", {{1, 0, 0, 0, 0, 1}}, 0, {1, 0, 0, 0, 0, 1}},
      {"a run of 300 takes two codes",
       RowOf({{7, 1}, {0, 300}, {9, 1}}),
       3,
       {8, 0, 7, 0, 255, 0, 45, 9}},
      {"a run of exactly 255 takes one",
       RowOf({{3, 1}, {0, 255}, {4, 1}}),
       3,
       {6, 0, 3, 0, 255, 4}},
      {"a run of 256 takes two", RowOf({{3, 1}, {0, 256}, {4, 1}}), 3, {8, 0, 3, 0, 255, 0, 1, 4}},
      {"transparency ending a row is left out",
       {{0, 0, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 0, 0}},
       3,
       {5, 0, 0, 6, 1, 3, 0, 2}},
      {"blank rows inside the box are bare line lengths",
       {{4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}},
       3,
       {3, 0, 4, 2, 0, 2, 0, 5, 0, 0, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFrames frames;
    frames.push_back(FrameWith(400, 8, 3, 2, c.rows));
    const std::vector<TEncodedImage> images = EncodeFramesCompressed(ViewOf(400, 8, frames));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Box, (TRect{3, 2, 3 + static_cast<int>(c.rows[0].size()),
                                    2 + static_cast<int>(c.rows.size())}));
    EXPECT_EQ(images[0].Compression, c.compression);
    EXPECT_EQ(images[0].Data, c.data);
    ExpectReadsBackAs(BuildCompressedShpBytes(ViewOf(400, 8, frames)), 400, 8, frames);
  }
}

TEST(CompressedShpWriter, RunFriendlyFramesMakeSmallerFilesAndNoiseMakesSaveAsBytes) {
  std::mt19937 random(7);
  TFrames disc, noise;
  disc.push_back(std::make_unique<T_SHP_Canvas>(64, 64));
  noise.push_back(std::make_unique<T_SHP_Canvas>(64, 64));
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
      (*disc[0])[x][y] = inside ? static_cast<uint8_t>(16 + x / 4) : 0;
      (*noise[0])[x][y] = static_cast<uint8_t>(1 + random() % 255);
    }
  const TBytes discRaw = BuildShpBytes(ViewOf(64, 64, disc));
  const TBytes discCompressed = BuildCompressedShpBytes(ViewOf(64, 64, disc));
  EXPECT_LT(discCompressed.size(), discRaw.size() * 9 / 10);
  TSHP_TS reader;
  reader.LoadFromBytes(discCompressed, "disc.shp");
  EXPECT_TRUE(reader.IsCompressed(0));

  // Nothing to gain: every frame is raw, and the file is byte for byte what Save As writes.
  EXPECT_EQ(BuildCompressedShpBytes(ViewOf(64, 64, noise)), BuildShpBytes(ViewOf(64, 64, noise)));
}

// A sprite as the game ships it: run-length frames cropped to their content. Compressing its
// decoded frames again gives a file no larger.
TEST(CompressedShpWriter, ShippedRunLengthSpritesDoNotGrow) {
  std::mt19937 random(99);
  for (int round = 0; round < 40; ++round) {
    const int width = 8 + static_cast<int>(random() % 120);
    const int height = 8 + static_cast<int>(random() % 60);
    const TFrames frames = RandomFrames(width, height, random);
    std::vector<TEncodedImage> shipped;
    for (const auto& frame : frames) {
      const TRect box = ContentBounds(*frame, width, height);
      TEncodedImage image;
      if (!box.IsEmpty()) {
        image.Box = box;
        image.Compression = kShpCompressionRunLength;
        image.Data = EncodeRunLength(*frame, image.Box);
      }
      shipped.push_back(image);
    }
    const TBytes original = AssembleShpFile(width, height, shipped);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_LE(BuildCompressedShpBytes(ViewOf(width, height, frames)).size(), original.size());
  }
}

TEST(CompressedShpWriter, DocumentsTheFormatCannotHoldAreRefusedBeforeTheFileIsTouched) {
  struct Case {
    std::string what;
    int width, height, frames;
    std::string says;
  };
  const Case cases[] = {
      {"too many frames", 4, 4, 32768, "at most 32767"},
      {"too wide", 40000, 4, 1, "40000 x 4 pixels"},
      {"negative height", 4, -70000, 1, "4 x -70000 pixels"},
  };
  TTempDir folder;
  const std::string target = folder.WriteText("old.shp", "keep me");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TShpDocumentView view{
        c.width, c.height,
        std::vector<const T_SHP_Canvas*>(static_cast<std::size_t>(c.frames), nullptr)};
    try {
      SaveCompressedShpFile(target, view);
      ADD_FAILURE() << "saved";
    } catch (const ERangeError& refusal) {
      const std::string message = refusal.what();
      EXPECT_NE(message.find("Cannot save \"" + target + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(TTempDir::Read(target), (TBytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  }
}

TEST(CompressedShpWriter, SavedFileIsTheBuiltBytes) {
  std::mt19937 random(3);
  const TFrames frames = RandomFrames(30, 20, random);
  TTempDir folder;
  const std::string target = folder.File("out.shp");
  SaveCompressedShpFile(target, ViewOf(30, 20, frames));
  EXPECT_EQ(TTempDir::Read(target), BuildCompressedShpBytes(ViewOf(30, 20, frames)));
}
