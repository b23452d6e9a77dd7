// The sample data beside the editor: the demo sprite reads back as exactly the frames it was
// meant to hold, and the bundle and INI file have the layout the editor's configuration expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"
#include "tools/SampleData.h"

namespace {

// The set is ordered, so its last element is the highest index in the frame; index 0 counts like
// any other.
std::set<int> IndicesIn(const T_SHP_Canvas& canvas) {
  std::set<int> indices;
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) indices.insert(canvas.Data()[i]);
  return indices;
}

TEST(SampleData, DemoSpriteReadsBackAsTheIntendedFrames) {
  TTempDir dir;
  // An empty string means success; otherwise the returned text is the error, which gtest then
  // prints.
  ASSERT_EQ(WriteSampleData(dir.Path().string()), "");
  const TSampleSprite sprite = SampleSprite();

  TSHP_TS reader;
  reader.LoadFromFile(dir.File(kSampleSpriteFile));
  // Asserted rather than expected, because the loop below uses the reader's count to index the
  // sprite's own lists.
  ASSERT_EQ(reader.ImageCount(), static_cast<int>(sprite.Frames.size()));
  EXPECT_EQ(reader.Width(), sprite.Width);
  EXPECT_EQ(reader.Height(), sprite.Height);
  // The two flags make sure the demo file exercises both ways of storing an image; a sprite stored
  // all raw would pass every check in the loop and fail after it.
  bool sawRaw = false, sawRunLength = false;
  for (int i = 0; i < reader.ImageCount(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(reader.IsValid(i));
    EXPECT_EQ(reader.IsCompressed(i), sprite.RunLength[i]);
    (sprite.RunLength[i] ? sawRunLength : sawRaw) = true;
    EXPECT_TRUE(reader.Image(i) == sprite.Frames[i]) << CanvasText(reader.Image(i));
  }
  EXPECT_TRUE(sawRaw && sawRunLength);
}

TEST(SampleData, SecondHalfAreShadowsOfTheFirst) {
  const TSampleSprite sprite = SampleSprite();
  // Frame i is paired with frame i + half: with 6 frames, 0 goes with 3, 1 with 4 and 2 with 5. An
  // odd count would leave a frame without a partner, hence the check on the remainder.
  const std::size_t half = sprite.Frames.size() / 2;
  ASSERT_GE(half, 2u);
  ASSERT_EQ(sprite.Frames.size() % 2, 0u);
  for (std::size_t i = 0; i < half; ++i) {
    SCOPED_TRACE(i);
    const std::set<int> picture = IndicesIn(sprite.Frames[i]);
    const std::set<int> shadow = IndicesIn(sprite.Frames[i + half]);
    // Exact equality: a shadow frame must use both 0 and 1, so a blank one fails as well as one
    // with a picture colour in it.
    EXPECT_EQ(shadow, (std::set<int>{0, 1}));
    EXPECT_GT(*picture.rbegin(), 1) << "a picture frame must not pass for a shadow frame";
    EXPECT_TRUE(std::any_of(picture.begin(), picture.end(), [](int v) {
      return v >= 16 && v <= 31;
    })) << "remap colours belong in the picture";
  }
}

// getline yields no extra empty line for a final newline, so the line count is the same with or
// without one. The INI bytes are read in binary, so a carriage return would stay in the line and
// fail the exact comparisons.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SampleData, IniListsEveryPaletteOfTheBundle) {
  TTempDir dir;
  ASSERT_EQ(WriteSampleData(dir.Path().string()), "");
  const std::vector<uint8_t> iniBytes = TTempDir::Read(dir.File(kSampleIniFile));
  const std::vector<std::string> lines = Lines(std::string(iniBytes.begin(), iniBytes.end()));
  const std::vector<uint8_t> bundle = TTempDir::Read(dir.File(kSampleBundleFile));
  // One palette is 256 colours of 3 bytes, 768 in all; the bundle is palettes back to back with no
  // header, so its size alone gives their number.
  ASSERT_EQ(bundle.size() % 768, 0u);
  const int palettes = static_cast<int>(bundle.size() / 768);
  ASSERT_GE(palettes, 3);

  // Four fixed lines, then one per palette: 3 palettes make 7 lines. Asserted first, as the checks
  // below index into the list.
  ASSERT_EQ(lines.size(), 4u + palettes);
  EXPECT_EQ(lines[0], "[Palettes]");
  EXPECT_EQ(lines[1], "DefaultBundleFile=palettes.pal");
  EXPECT_EQ(lines[2], "BundleCount=" + std::to_string(palettes));
  EXPECT_EQ(lines[3], "Default=" + std::to_string(kSampleDefaultPalette));
  // Default counts from 1, like the values of the palette entries, so the last valid value is the
  // palette count itself.
  EXPECT_GE(kSampleDefaultPalette, 1);
  EXPECT_LE(kSampleDefaultPalette, palettes);
  std::set<std::string> names;
  for (int p = 0; p < palettes; ++p) {
    const std::string& line = lines[4 + p];
    const std::size_t equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << line;
    const std::string name = line.substr(0, equals);
    EXPECT_EQ(name.find(' '), std::string::npos) << "blanks are written as _: " << line;
    // insert reports false in second when the name was already there, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(name).second) << "display names differ: " << line;
    EXPECT_EQ(line.substr(equals + 1), std::to_string(p + 1)) << line;
  }
}

TEST(SampleData, BundleHoldsSixBitPalettesWithRemapColoursAndARamp) {
  TTempDir dir;
  ASSERT_EQ(WriteSampleData(dir.Path().string()), "");
  const std::vector<uint8_t> bundle = TTempDir::Read(dir.File(kSampleBundleFile));
  const std::vector<TSamplePalette> expected = SamplePalettes();
  // Must hold before the loop: each palette is read through a bare pointer, 768 bytes at a time.
  ASSERT_EQ(bundle.size(), 768 * expected.size());

  bool sawGreyRamp = false;
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(expected[p].IniName);
    const uint8_t* rgb = bundle.data() + 768 * p;
    EXPECT_TRUE(std::equal(expected[p].Rgb.begin(), expected[p].Rgb.end(), rgb));
    for (int i = 0; i < 768; ++i) ASSERT_LE(rgb[i], 63) << "byte " << i;
    // Remap 16 .. 31: sixteen different colours, brightest first.
    std::set<int> remap;
    // Starts above the highest possible sum, 3 * 63 = 189, so the first remap colour passes
    // whatever it is.
    int previous = 3 * 64;
    for (int i = 16; i < 32; ++i) {
      // Packs the three components into one number so that colours compare as a whole: (1, 2, 3)
      // becomes 0x010203. Components stay below 64, so they cannot overlap.
      remap.insert(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
      const int brightness = rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2];
      // Neighbours may be equally bright, since different colours can share a sum; the set's size
      // is what rules out repeats.
      EXPECT_LE(brightness, previous) << i;
      previous = brightness;
    }
    EXPECT_EQ(remap.size(), 16u);
    // A palette whose 32 .. 255 are greys rising from black to full intensity.
    bool greyRamp = rgb[3 * 32] == 0 && rgb[3 * 255] == 63;
    // Stops at the first entry that is not grey or is darker than the one before. Entry 32 has no
    // predecessor in the ramp, so it skips that comparison. Equal neighbours are allowed: 224
    // entries share 64 levels.
    for (int i = 32; i < 256 && greyRamp; ++i) {
      greyRamp = rgb[3 * i] == rgb[3 * i + 1] && rgb[3 * i] == rgb[3 * i + 2] &&
                 (i == 32 || rgb[3 * i] >= rgb[3 * (i - 1)]);
    }
    // One palette with the ramp is enough; the others may hold anything in 32 .. 255.
    sawGreyRamp = sawGreyRamp || greyRamp;
  }
  EXPECT_TRUE(sawGreyRamp);
}

TEST(SampleData, ReportsAFolderItCannotWriteTo) {
  TTempDir dir;
  // A plain file stands where the folder should be, so no file can be created beneath it, even
  // when the suite runs as root.
  const std::string notAFolder = dir.WriteText("plain", "x");
  const std::string error = WriteSampleData(notAFolder);
  EXPECT_NE(error.find(notAFolder), std::string::npos) << error;
}

}  // namespace
