// The reader decodes whole runs at a time and checks bounds per run. This compares it, on many
// small random files (fixed seed), with a plain pixel-by-pixel decoder that checks every single
// read and write, so any shortcut that changes a pixel or a validity shows up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "tests/support/ReferenceDecoder.h"
#include "tests/support/ShpFixture.h"

namespace {

// Draws random image files from one seeded generator. Each draw advances the shared state, so
// adding, removing or reordering a draw changes every file that follows it and with it the mix of
// valid and invalid images the test counts.
class TRandomFiles {
 public:
  explicit TRandomFiles(uint32_t seed) : rng_(seed) {}

  std::vector<uint8_t> Next() {
    TShpFixture shp(Between(-1, 12), Between(-1, 10));
    // Narrowed before any box is placed, so the positions below are fitted to the new width.
    if (Chance(5)) shp.Width = Between(0, 3);
    const int images = Between(0, 4);
    for (int i = 0; i < images; ++i) {
      const int cx = Chance(10) ? Between(-2, 0) : Between(1, 9);
      const int cy = Chance(10) ? Between(-2, 0) : Between(1, 6);
      // Mostly boxes that fit the canvas, so that most images decode and their pixels compare.
      const bool anywhere = Chance(4);
      // The inner max keeps the upper bound from dropping below the lower one, which the
      // distribution requires. With Width 5 and cx 9 the range is 0 to 0, and the box sticks out
      // by 4 columns.
      const int x = anywhere ? Between(-3, 12) : Between(0, std::max(0, shp.Width - cx));
      const int y = anywhere ? Between(-3, 10) : Between(0, std::max(0, shp.Height - cy));
      TShpImage image{.X = x, .Y = y, .CX = cx, .CY = cy};
      if (Chance(2)) {
        image.Compression = Chance(8) ? 0x00070003 : kShpCompressionRunLength;
        image.Data = RunLengthLines(Lines(cx, cy));
      } else {
        // Each side is clamped on its own, because two negative sides would multiply to a positive
        // size: -2 by -2 gives 0 bytes here, not 4.
        const int size = Chance(4) ? Between(0, 60) : std::max(0, cx) * std::max(0, cy);
        image.Data.resize(static_cast<std::size_t>(size));
        for (uint8_t& b : image.Data) b = static_cast<uint8_t>(Chance(4) ? 0 : Between(1, 255));
      }
      if (Chance(12)) image.Offset = Between(-2, 400);
      shp.Add(std::move(image));
    }
    if (Chance(10)) shp.NumImages = images + Between(1, 3);
    std::vector<uint8_t> bytes = shp.Bytes();
    // Cuts the file short but keeps at least 8 bytes, as the test reads the image count from bytes
    // 6 and 7.
    if (Chance(6) && bytes.size() > 8)
      bytes.resize(static_cast<std::size_t>(Between(8, static_cast<int>(bytes.size()))));
    return bytes;
  }

 private:
  // Both ends are included, and lo must not exceed hi.
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

  std::vector<TShpLine> Lines(int cx, int cy) {
    std::vector<TShpLine> lines;
    const int count = cy > 0 ? cy + (Chance(8) ? Between(-1, 1) : 0) : Between(0, 2);
    const int widthHint = cx > 0 ? cx : 4;
    for (int r = 0; r < count; ++r) {
      std::vector<uint8_t> codes;
      // Counts codes, not bytes: a zero takes a second byte for its run length, so even a line
      // within widthHint codes can run past the box's width.
      const int codeCount = Chance(4) ? Between(0, widthHint + 4) : Between(0, widthHint);
      for (int i = 0; i < codeCount; ++i) {
        if (Chance(3)) {
          codes.push_back(0);
          codes.push_back(
              static_cast<uint8_t>(Chance(6) ? Between(0, 255) : Between(0, widthHint)));
        } else {
          codes.push_back(static_cast<uint8_t>(Between(1, 255)));
        }
      }
      std::optional<int> length;
      // Taken from codes before the move below empties it; it may be shorter or longer than the
      // real data.
      if (Chance(8)) length = Between(0, static_cast<int>(codes.size()) + 4);
      lines.emplace_back(std::move(codes), length);
    }
    return lines;
  }

  std::mt19937 rng_;
};

TEST(ShpDecodeModel, AgreesWithAPixelByPixelDecoderOnRandomFiles) {
  TRandomFiles files(20240611);
  int validImages = 0;
  int invalidImages = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::vector<uint8_t> file = files.Next();
    TSHP_TS reader;
    reader.LoadFromBytes(file, "random.shp");
    // Taken from the file, since the header may announce up to 3 images more than were added.
    const int count = ReadInt16(file.data() + 6);
    ASSERT_EQ(reader.ImageCount(), count) << "round " << round;
    for (int i = 0; i < count; ++i) {
      const std::optional<T_SHP_Canvas> expected = ReferenceDecode(file, i);
      // Validity is compared first, so pixels are read only from images both decoders accept.
      ASSERT_EQ(reader.IsValid(i), expected.has_value()) << "round " << round << " image " << i;
      if (!expected) {
        ++invalidImages;
        continue;
      }
      ++validImages;
      ASSERT_EQ(reader.Image(i), *expected) << "round " << round << " image " << i << "\ngot:\n"
                                            << CanvasText(reader.Image(i)) << "expected:\n"
                                            << CanvasText(*expected);
    }
  }
  // The generator must exercise both outcomes in earnest, or the comparison proves little.
  EXPECT_GT(validImages, 500);
  EXPECT_GT(invalidImages, 500);
}

}  // namespace
