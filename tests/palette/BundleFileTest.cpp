#include <gtest/gtest.h>

#include "palette/BundleFile.h"
#include "shp/Errors.h"
#include "tests/palette/PaletteTestHelpers.h"
#include "tests/support/TempDir.h"

namespace {
// A bundle whose every byte tells where it came from, so a palette read from the wrong offset
// shows.
std::vector<uint8_t> BundleBytes(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(k * 7 + k / 768);
  return bytes;
}

}  // namespace

TEST(BundleFile, ServesExactlyTheWholePalettesItHolds) {
  struct Case {
    std::size_t size;
    int32_t position;
    bool reads;
  };
  const Case cases[] = {{1536, 0, true},  {1536, 1, true}, {1536, 2, false}, {1000, 0, true},
                        {1000, 1, false}, {767, 0, false}, {0, 0, false}};
  TTempDir dir;
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = BundleBytes(c.size);
    const std::string file = dir.Write("bundle.dat", bytes);
    SCOPED_TRACE(std::to_string(c.size) + " bytes, position " + std::to_string(c.position));
    if (!c.reads) {
      const std::string message = ReadError(file, c.position);
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find("ends before"), std::string::npos) << message;
      continue;
    }
    const TPaletteBytes palette = ReadBundlePalette(file, c.position);
    const auto from = bytes.begin() + c.position * 768;
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), from));
  }
}

TEST(BundleFile, NegativePositionIsAnErrorNamingTheFile) {
  TTempDir dir;
  const std::string file = dir.Write("bundle.dat", BundleBytes(1536));
  const std::string message = ReadError(file, -1);
  EXPECT_NE(message.find(file), std::string::npos) << message;
  EXPECT_NE(message.find("negative"), std::string::npos) << message;
  EXPECT_NE(message.find("palette number 0"), std::string::npos) << message;
}

// 5592406 x 768 is 2^32 + 512: a 32-bit offset would wrap to byte 512 and read a palette that
// straddles the first two.
TEST(BundleFile, LargePositionDoesNotWrapIntoAnotherPalette) {
  EXPECT_EQ(BundleOffset(5592406), int64_t{4294967808});
  EXPECT_EQ(BundleOffset(2147483647), int64_t{2147483647} * 768);
  TTempDir dir;
  const std::string file = dir.Write("bundle.dat", BundleBytes(1536));
  const std::string message = ReadError(file, 5592406);
  EXPECT_NE(message.find("ends before"), std::string::npos) << message;
  EXPECT_NE(message.find("4294967808"), std::string::npos) << message;
  EXPECT_NE(ReadError(file, 2147483647), "");
}

TEST(BundleFile, UnopenableFileIsAnErrorWithTheSystemsReason) {
  TTempDir dir;
  const std::string missing = dir.File("no-such.dat");
  std::string message = ReadError(missing, 0);
  EXPECT_NE(message.find(missing), std::string::npos) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  // The missing file is what is reported even for a position that could never be read.
  EXPECT_NE(ReadError(missing, -1).find("No such file"), std::string::npos);

  message = ReadError(dir.Path().string(), 0);  // a folder, not a file
  EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
}
