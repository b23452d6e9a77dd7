// The load and save every program shares: what a load makes of a file, what it refuses, and that
// a saved sprite loads back as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "document/SpriteFile.h"
#include "shp/CompressedShpWriter.h"
#include "shp/Errors.h"
#include "shp/ShpLayout.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Decodes 0 (raw) and 1 (run-length); 2 has no box and 3 reaches past the canvas, so both load as
// blank frames of the file's size.
TShpFixture MixedSprite() {
  TShpFixture shp(5, 4);
  shp.AddRaw(1, 1, {{2, 3, 4}, {5, 6, 7}});
  shp.AddRunLengthPixels(0, 2, {{0, 9, 9, 0, 8}, {7, 0, 0, 0, 6}});
  shp.Add({.X = 0, .Y = 0, .CX = 0, .CY = 3});
  shp.AddRaw(4, 0, {{1, 1}});
  return shp;
}

TEST(SpriteFile, LoadGivesDecodedFramesAndBlankOnesForImagesThatDidNotDecode) {
  TTempDir folder;
  const TShpFixture shp = MixedSprite();
  const std::vector<T_SHP_Canvas> expected = {
      CanvasWithBox(5, 4, 1, 1, {{2, 3, 4}, {5, 6, 7}}),
      CanvasWithBox(5, 4, 0, 2, {{0, 9, 9, 0, 8}, {7, 0, 0, 0, 6}}), T_SHP_Canvas(5, 4),
      T_SHP_Canvas(5, 4)};
  const TSprite fromFile = LoadSprite(shp.WriteTo(folder.File("mixed.shp")));
  const TSprite fromBytes = LoadSprite(shp.Bytes(), "mixed.shp");
  for (const TSprite* sprite : {&fromFile, &fromBytes}) {
    EXPECT_EQ(sprite->Width, 5);
    EXPECT_EQ(sprite->Height, 4);
    ASSERT_EQ(sprite->FrameCount(), 4);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(*sprite->Frames[i], expected[i]) << "frame " << i << "\n"
                                                 << CanvasText(*sprite->Frames[i]);
  }
}

// An image whose picture is lost to the document is counted, so that nobody saves blank frames
// over it unwarned; a frame without content is not such an image.
TEST(SpriteFile, LoadCountsTheImagesItCouldNotDecode) {
  const TShpFixture mixed = MixedSprite();
  TShpFixture older(0, 0);  // the older layout: a 0 x 0 canvas, so nothing decodes
  older.AddRaw(0, 0, {{1, 2}});
  older.AddRaw(1, 1, {{3}});
  TShpFixture claimsMore = MixedSprite();
  claimsMore.NumImages = 6;  // the headers of images 4 and 5 lie beyond the end of the file
  const std::pair<std::vector<uint8_t>, int> cases[] = {
      {mixed.Bytes(), 1},  // image 3 reaches past the canvas; image 2 has no box
      {mixed.BytesCutAt(mixed.DataOffsetOf(1) + 3), 2},  // cut inside image 1's data
      {claimsMore.Bytes(), 3},
      {older.Bytes(), 2},
      {TShpFixture(4, 4).Bytes(), 0},
  };
  for (const auto& [bytes, undecoded] : cases) {
    const TSprite sprite = LoadSprite(bytes, "count.shp");
    EXPECT_EQ(sprite.Undecoded, undecoded) << bytes.size() << " bytes";
  }
}

template <typename TFailure>
void ExpectRefused(const std::string& path) {
  try {
    LoadSprite(path);
    ADD_FAILURE() << "the load succeeded";
  } catch (const TFailure& refusal) {
    EXPECT_NE(std::string(refusal.what()).find(path), std::string::npos) << refusal.what();
  }
}

std::vector<uint8_t> OnePixelSprite(int width, int height, std::optional<int> count) {
  TShpFixture shp(width, height);
  shp.AddRaw(0, 0, {{1}});
  shp.NumImages = count;
  return shp.Bytes();
}

TEST(SpriteFile, LoadRefusesWhatTheEditorRefusesNamingTheFile) {
  TTempDir folder;
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    void (*ExpectRefusedAs)(const std::string& path);
  };
  const TCase cases[] = {
      {"shorter than its header", {0, 0, 4, 0}, ExpectRefused<EFormatError>},
      {"negative image count", OnePixelSprite(4, 4, -1), ExpectRefused<ERangeError>},
      {"negative width", OnePixelSprite(-1, 4, std::nullopt), ExpectRefused<ERangeError>},
      {"negative height", OnePixelSprite(3, -1, std::nullopt), ExpectRefused<ERangeError>},
      {"frames that cannot fit in memory", OnePixelSprite(32767, 32767, 32767),
       ExpectRefused<EOutOfMemoryGuard>},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.ExpectRefusedAs(folder.Write("refused.shp", c.Bytes));
  }
  SCOPED_TRACE("missing file");
  ExpectRefused<EInOutError>(folder.File("missing.shp"));
}

TEST(SpriteFile, SavedSpriteLoadsBackFrameForFrame) {
  TTempDir folder;
  TSprite sprite = LoadSprite(MixedSprite().Bytes(), "mixed.shp");
  (*sprite.Frames[2])[4][3] = 200;  // content in the last column and row
  const std::string path = folder.File("saved.shp");
  SaveSprite(path, sprite);
  EXPECT_EQ(TTempDir::Read(path), SpriteBytes(sprite));

  const TSprite reread = LoadSprite(path);
  EXPECT_EQ(reread.Width, sprite.Width);
  EXPECT_EQ(reread.Height, sprite.Height);
  ASSERT_EQ(reread.FrameCount(), sprite.FrameCount());
  for (int i = 0; i < sprite.FrameCount(); ++i)
    EXPECT_EQ(*reread.Frames[i], *sprite.Frames[i]) << "frame " << i;
}

TEST(SpriteFile, SaveRefusesADocumentTheFormatCannotHoldAndLeavesTheFile) {
  TTempDir folder;
  const std::string path = folder.Write("kept.shp", {1, 2, 3});
  TSprite tooWide{40000, 1, {}};
  tooWide.Frames.push_back(std::make_unique<T_SHP_Canvas>(40000, 1));
  try {
    SaveSprite(path, tooWide);
    ADD_FAILURE() << "the save succeeded";
  } catch (const ERangeError& refusal) {
    EXPECT_NE(std::string(refusal.what()).find(path), std::string::npos) << refusal.what();
  }
  EXPECT_EQ(TTempDir::Read(path), (std::vector<uint8_t>{1, 2, 3}));
}

// The game keeps a colour in bytes 12 to 15 of an image header. Images of every kind carry their
// own bytes 12 to 19 here: decoded raw and run-length ones, one without a box and one that does
// not decode.
TShpFixture SpriteWithHeaderTails() {
  TShpFixture shp = MixedSprite();
  const uint32_t tails[][2] = {
      {0x00503c58, 0x11223344}, {0xAABBCCDD, 1}, {5, 0xFFFFFFFF}, {0x80000000, 7}};
  for (int i = 0; i < 4; ++i) {
    shp[i].Reserved1 = tails[i][0];
    shp[i].Reserved2 = tails[i][1];
  }
  return shp;
}

std::vector<uint8_t> HeaderTailBytes(const std::vector<uint8_t>& file, int image) {
  const auto at = static_cast<std::ptrdiff_t>(ShpImageHeaderAt(static_cast<std::size_t>(image)));
  return {file.begin() + at + 12, file.begin() + at + 20};
}

TEST(SpriteFile, EveryFrameWritesBackTheHeaderTailItWasReadWith) {
  TTempDir folder;
  const TShpFixture shp = SpriteWithHeaderTails();
  const std::vector<uint8_t> original = shp.Bytes();
  const TSprite sprite = LoadSprite(shp.WriteTo(folder.File("game.shp")));
  ASSERT_EQ(sprite.FrameCount(), 4);
  EXPECT_EQ(ColourFieldOf(sprite.Frames[0]->HeaderTail()), 0x00503c58u);

  // Everything but the tails is what a sprite of the same pixels without them is written as.
  TSprite plain = LoadSprite(MixedSprite().Bytes(), "plain.shp");
  const std::pair<std::vector<uint8_t>, std::vector<uint8_t>> saves[] = {
      {SpriteBytes(sprite), SpriteBytes(plain)},
      {BuildCompressedShpBytes(WriterViewOf(sprite)), BuildCompressedShpBytes(WriterViewOf(plain))},
  };
  for (const auto& [written, withoutTails] : saves) {
    ASSERT_EQ(written.size(), withoutTails.size());
    std::vector<uint8_t> masked = written;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(HeaderTailBytes(written, i), HeaderTailBytes(original, i)) << "image " << i;
      std::fill_n(masked.begin() + static_cast<std::ptrdiff_t>(ShpImageHeaderAt(i)) + 12, 8, 0);
    }
    EXPECT_EQ(masked, withoutTails);
  }

  // Saved and read again, the file still holds them.
  const std::string path = folder.File("again.shp");
  SaveSprite(path, sprite);
  const std::vector<uint8_t> again = SpriteBytes(LoadSprite(path));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(HeaderTailBytes(again, i), HeaderTailBytes(original, i)) << "image " << i;
}

}  // namespace
