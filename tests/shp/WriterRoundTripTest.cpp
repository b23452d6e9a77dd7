// What the writer stores, the reader gives back: every frame's box is put back where it was and
// everything outside it is 0.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "shp/ShpWriter.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"
#include "tools/SampleData.h"

namespace {

using TFrames = std::vector<std::unique_ptr<T_SHP_Canvas>>;

TShpDocumentView ViewOf(int width, int height, const TFrames& frames) {
  TShpDocumentView view{width, height, {}};
  for (const auto& frame : frames) view.Frames.push_back(frame.get());
  return view;
}

// The frames as the editor keeps them after a load: an invalid image is a blank frame.
TFrames FramesOf(TSHP_TS& reader) {
  TFrames frames;
  for (int i = 0; i < reader.ImageCount(); ++i)
    frames.push_back(std::make_unique<T_SHP_Canvas>(
        reader.IsValid(i) ? reader.Image(i) : T_SHP_Canvas(reader.Width(), reader.Height())));
  return frames;
}

void ExpectSameFrames(TSHP_TS& reader, int width, int height, const TFrames& saved) {
  ASSERT_EQ(reader.ImageCount(), static_cast<int>(saved.size()));
  EXPECT_EQ(reader.Width(), width);
  EXPECT_EQ(reader.Height(), height);
  const TFrames loaded = FramesOf(reader);
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(*loaded[i], *saved[i]) << "frame " << i << "\nsaved:\n"
                                     << CanvasText(*saved[i]) << "loaded:\n"
                                     << CanvasText(*loaded[i]);
}

}  // namespace

TEST(WriterRoundTrip, RandomDocumentsComeBackUnchanged) {
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + static_cast<int>(random() % 48);
    const int height = 1 + static_cast<int>(random() % 48);
    TFrames frames;
    for (int f = static_cast<int>(random() % 6); f > 0; --f) {
      auto& frame = *frames.emplace_back(std::make_unique<T_SHP_Canvas>(width, height));
      // Empty, sparse and dense frames; indices 1 and 16-31 as often as the rest.
      const int pixels = static_cast<int>(random() % 4 == 0 ? 0 : random() % (width * height));
      for (int i = 0; i < pixels; ++i)
        frame[random() % width][random() % height] = static_cast<uint8_t>(random() % 40);
    }
    TSHP_TS reader;
    reader.LoadFromBytes(BuildShpBytes(ViewOf(width, height, frames)), "round-trip.shp");
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameFrames(reader, width, height, frames);
    for (int i = 0; i < reader.ImageCount(); ++i) EXPECT_FALSE(reader.IsCompressed(i));
  }
}

TEST(WriterRoundTrip, RunLengthFramesAreSavedRaw) {
  TShpFixture shp(16, 12);
  shp.AddRunLengthPixels(2, 1, {{0, 0, 7, 7, 0}, {5, 0, 0, 6, 0}, {0, 1, 1, 0, 0}});
  shp.AddRaw(0, 0, {{3}});
  shp.AddRunLengthPixels(10, 8, {{9, 9, 9, 9, 9, 9}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 4}});
  shp[2].Compression = 0x00010003;  // run-length too: only the low 16 bits count

  TSHP_TS opened;
  opened.LoadFromBytes(shp.Bytes(), "compressed.shp");
  ASSERT_TRUE(opened.IsCompressed(0) && opened.IsCompressed(2));
  const TFrames frames = FramesOf(opened);

  const std::vector<uint8_t> saved = BuildShpBytes(ViewOf(16, 12, frames));
  for (int i = 0; i < 3; ++i) {
    const uint8_t* header = saved.data() + kShpHeaderSize + kShpImageHeaderSize * i;
    EXPECT_EQ(ReadInt32(header + 8), 0) << "image " << i << " compression";
  }
  // The first image's box loses the transparent column on its right and starts at (2, 1):
  // stored raw, it is 4 x 3 bytes, the pixels exactly as decoded.
  const TSHPImageHeader first{saved.data() + kShpHeaderSize};
  EXPECT_EQ(first.X(), 2);
  EXPECT_EQ(first.CX(), 4);
  EXPECT_EQ(first.CY(), 3);
  const std::vector<uint8_t> firstData(saved.begin() + first.Offset(),
                                       saved.begin() + first.Offset() + 12);
  EXPECT_EQ(firstData, (std::vector<uint8_t>{0, 0, 7, 7, 5, 0, 0, 6, 0, 1, 1, 0}));

  TSHP_TS reread;
  reread.LoadFromBytes(saved, "raw.shp");
  ExpectSameFrames(reread, 16, 12, frames);
}

TEST(WriterRoundTrip, FramesWithoutContentComeBackInvalidAndBlank) {
  TFrames frames;
  frames.push_back(std::make_unique<T_SHP_Canvas>(9, 9));
  frames.push_back(std::make_unique<T_SHP_Canvas>(9, 9));
  (*frames[1])[8][0] = 1;
  TSHP_TS reader;
  reader.LoadFromBytes(BuildShpBytes(ViewOf(9, 9, frames)), "blank.shp");
  EXPECT_FALSE(reader.IsValid(0));
  EXPECT_TRUE(reader.IsValid(1));
  ExpectSameFrames(reader, 9, 9, frames);
}

// The demo sprite shipped beside the editor, raw and run-length frames alike, read back from the
// file the sample generator writes.
TEST(WriterRoundTrip, SampleSpriteComesBackUnchanged) {
  TTempDir folder;
  ASSERT_EQ(WriteSampleData(folder.Path().string()), "");
  TSHP_TS opened;
  opened.LoadFromFile(folder.File(kSampleSpriteFile));
  const TSampleSprite sample = SampleSprite();
  ASSERT_EQ(opened.ImageCount(), static_cast<int>(sample.Frames.size()));
  const TFrames frames = FramesOf(opened);

  TSHP_TS reread;
  reread.LoadFromBytes(BuildShpBytes(ViewOf(sample.Width, sample.Height, frames)), "saved.shp");
  ASSERT_EQ(reread.ImageCount(), static_cast<int>(sample.Frames.size()));
  const TFrames back = FramesOf(reread);
  for (int i = 0; i < reread.ImageCount(); ++i) {
    EXPECT_EQ(opened.IsCompressed(i), static_cast<bool>(sample.RunLength[i])) << "frame " << i;
    EXPECT_FALSE(reread.IsCompressed(i)) << "frame " << i;
    EXPECT_EQ(*back[i], sample.Frames[i]) << "frame " << i;
  }
}
