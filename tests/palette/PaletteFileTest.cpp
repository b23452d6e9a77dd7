/*
 * Runs the palette file reader on files written to a temporary folder and compares the resulting
 * tables, names and messages. Raw files hold 6-bit values that are scaled by four, while JASC and
 * GIMP text files hold 8-bit values that are kept. The helpers build the raw bytes and,
 * separately, the colours expected from them. Refusals come as two exception types: EFormatError
 * for content that is no palette, and EInOutError for paths that cannot be read as a regular file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "palette/PaletteFile.h"
#include "shp/Errors.h"
#include "tests/support/TempDir.h"

namespace {

// A raw palette whose entry i of palette p is ((i + p) % 64, i / 4, 63 - i % 64): every value a
// valid 6-bit intensity, and different palettes differ.
std::vector<uint8_t> RawPalettes(int count) {
  // Only red depends on the palette number, and it repeats after 64 palettes, so a count above 64
  // would contain equal palettes.
  std::vector<uint8_t> bytes;
  for (int p = 0; p < count; ++p)
    for (int i = 0; i < 256; ++i) {
      bytes.push_back(static_cast<uint8_t>((i + p) % 64));
      bytes.push_back(static_cast<uint8_t>(i / 4));
      bytes.push_back(static_cast<uint8_t>(63 - i % 64));
    }
  return bytes;
}

// The colour expected for entry i of palette p in RawPalettes, scaled by four. For p = 1 and i =
// 100 the stored bytes are 37, 25 and 27, giving (148, 100, 108). The two formulas must be changed
// together.
TColor RawColour(int p, int i) {
  return RGBColour(static_cast<uint8_t>(((i + p) % 64) * 4), static_cast<uint8_t>((i / 4) * 4),
                   static_cast<uint8_t>((63 - i % 64) * 4));
}

// The message of the failure reading `file` raises, or "" when it reads.
template <typename Failure>
std::string FailureOf(const std::string& file) {
  // Only the requested type is caught. A different exception leaves the helper and fails the test,
  // so callers check the kind of failure as well as its text. The empty result for a readable file
  // fails their searches too, since no expected text occurs in it.
  try {
    ReadPaletteFile(file);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// The announced count must equal the number of colour lines, here 16, because both missing and
// surplus lines are refused.
const std::string kJasc16 =
    "JASC-PAL\r\n0100\r\n16\r\n"
    "255 0 0\r\n0 255 0\r\n0 0 255\r\n10 20 30 255\r\n"  // an alpha value is allowed
    "1 1 1\r\n2 2 2\r\n3 3 3\r\n4 4 4\r\n5 5 5\r\n6 6 6\r\n7 7 7\r\n8 8 8\r\n"
    "9 9 9\r\n10 10 10\r\n11 11 11\r\n250 251 252\r\n";

// Covers what the GIMP form allows: padded numbers, a tab or a space before the name, names of
// several words, comments and an empty line. The empty line takes up no index, so the colour after
// it is entry 2.
const std::string kGimp =
    "GIMP Palette\nName: Test\nColumns: 4\n#\n# a comment\n"
    "  0   0   0\tBlack\n"
    "255 128   1\tOrange with a long name\n"
    "\n"
    " 17  34  51 Untitled\n";

}  // namespace

TEST(PaletteFile, RawFilesAreOnePaletteOrABundleNamedByPosition) {
  struct Case {
    int palettes;
    std::vector<std::string> names;
  };
  // A lone palette carries the plain file name; in a bundle a number counted from 1 is added,
  // though p in the loop below counts from 0.
  const Case cases[] = {{1, {"game.pal"}}, {3, {"game.pal #1", "game.pal #2", "game.pal #3"}}};
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palettes);
    const TPaletteFile file = ReadPaletteFile(dir.Write("game.pal", RawPalettes(c.palettes)));
    EXPECT_EQ(file.Kind, TPaletteFileKind::Raw);
    ASSERT_EQ(file.Palettes.size(), c.names.size());
    for (int p = 0; p < c.palettes; ++p) {
      const TPaletteFileEntry& entry = file.Palettes[static_cast<std::size_t>(p)];
      EXPECT_EQ(entry.Name, c.names[static_cast<std::size_t>(p)]);
      for (int i : {0, 1, 16, 100, 255}) {
        EXPECT_EQ(entry.Tables.Colours[i], RawColour(p, i)) << "palette " << p << " entry " << i;
        const TColor c8 = RawColour(p, i);
        // The grey is computed from the scaled colour, not from the stored 6-bit values.
        EXPECT_EQ(entry.Tables.Greys[i], GreyColour(RedOf(c8), GreenOf(c8), BlueOf(c8)));
      }
    }
  }
}

TEST(PaletteFile, TextPalettesKeepTheirEightBitValuesAndLeaveTheRestBlack) {
  struct Case {
    std::string name;
    std::string text;
    TPaletteFileKind kind;
    std::vector<std::pair<int, TColor>> colours;  // index, expected colour
  };
  // The three columns run differently, so swapped components would show: entry 200 is (200, 55,
  // 100).
  std::string jasc256 = "JASC-PAL\n0100\n256\n";
  for (int i = 0; i < 256; ++i)
    jasc256 +=
        std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + "\n";
  // The sixteen-colour case also looks at entries 16 and 255, the first and last ones the file
  // leaves unset. The bom.pal case begins with a UTF-8 byte order mark and has no line end after
  // its last colour; neither may prevent reading.
  const Case cases[] = {
      {"full.pal",
       jasc256,
       TPaletteFileKind::JascPal,
       {{0, RGBColour(0, 255, 0)}, {200, RGBColour(200, 55, 100)}, {255, RGBColour(255, 0, 127)}}},
      {"sixteen.pal",
       kJasc16,
       TPaletteFileKind::JascPal,
       {{0, RGBColour(255, 0, 0)},
        {3, RGBColour(10, 20, 30)},
        {15, RGBColour(250, 251, 252)},
        {16, RGBColour(0, 0, 0)},
        {255, RGBColour(0, 0, 0)}}},
      {"bom.pal",
       "\xEF\xBB\xBFJASC-PAL\n0100\n1\n7 8 9",
       TPaletteFileKind::JascPal,
       {{0, RGBColour(7, 8, 9)}}},
      {"colours.gpl",
       kGimp,
       TPaletteFileKind::Gimp,
       {{0, RGBColour(0, 0, 0)},
        {1, RGBColour(255, 128, 1)},
        {2, RGBColour(17, 34, 51)},
        {3, RGBColour(0, 0, 0)}}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPaletteFile file = ReadPaletteFile(dir.WriteText(c.name, c.text));
    EXPECT_EQ(file.Kind, c.kind);
    ASSERT_EQ(file.Palettes.size(), 1u);
    EXPECT_EQ(file.Palettes[0].Name, c.name);
    for (const auto& [index, colour] : c.colours) {
      EXPECT_EQ(file.Palettes[0].Tables.Colours[index], colour) << "index " << index;
      EXPECT_EQ(file.Palettes[0].Tables.Greys[index],
                GreyColour(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    }
  }
}

// The line ends of Unix (LF), Windows (CR LF) and the classic Mac OS (CR alone) all read alike,
// mixed in one file too.
TEST(PaletteFile, TextPalettesReadAlikeWithEveryKindOfLineEnd) {
  // The text with every line end replaced by `end`; "mixed" puts CR, CR LF and LF in turn.
  const auto withLineEnds = [](const std::string& text, const std::string& end) {
    std::string out;
    for (std::size_t start = 0, n = 0; start < text.size(); ++n) {
      // Finds the next CR or LF. When there is none, the rest of the text is copied as it stands
      // and the loop ends without adding a line end.
      const std::size_t at = text.find_first_of("\r\n", start);
      out += text.substr(start, at - start);
      if (at == std::string::npos) break;
      // In mixed mode the order matters around the empty line in the GIMP text: a lone CR directly
      // followed by a lone LF would read as one CR LF and lose that line. Here CR is followed by
      // CR LF, and LF by CR, so the pair never arises.
      out += end != "mixed" ? end : n % 3 == 0 ? "\r" : n % 3 == 1 ? "\r\n" : "\n";
      // A CR LF pair is skipped as one line end; stepping over one byte would turn its LF into an
      // extra empty line.
      start = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
  };
  TTempDir dir;
  for (const std::string& original : {kJasc16, kGimp}) {
    // The LF form of the same text is the reference, so this test compares readings with each
    // other and leaves the actual colours to the test above.
    const TPaletteFile expected =
        ReadPaletteFile(dir.WriteText("lf.pal", withLineEnds(original, "\n")));
    const std::pair<const char*, std::string> ends[] = {
        {"CR", "\r"}, {"CR LF", "\r\n"}, {"mixed", "mixed"}};
    for (const auto& [name, end] : ends) {
      SCOPED_TRACE(original.substr(0, original.find_first_of("\r\n")) + ", line ends " + name);
      const TPaletteFile file =
          ReadPaletteFile(dir.WriteText("other.pal", withLineEnds(original, end)));
      EXPECT_EQ(file.Kind, expected.Kind);
      ASSERT_EQ(file.Palettes.size(), 1u);
      EXPECT_EQ(file.Palettes[0].Tables.Colours, expected.Palettes[0].Tables.Colours);
    }
  }
}

TEST(PaletteFile, ContentThatIsNoPaletteIsRefusedSayingWhy) {
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    std::string says;
  };
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  // Both raw samples start out valid and get a single bad byte, so the message must point at
  // exactly that byte. Offset 768 skips the first palette, 3 * 5 skips five entries and 2 selects
  // blue; 64 is the smallest value too large.
  std::vector<uint8_t> above63 = RawPalettes(2);
  above63[768 + 3 * 5 + 2] = 64;  // palette 2, entry 5, blue
  std::vector<uint8_t> eightBit = RawPalettes(1);
  eightBit[0] = 255;
  std::string gimp257 = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) gimp257 += "1 2 3\n";
  // Messages count palettes and lines from 1 but entries from 0. The 768 letters have the length
  // of a raw palette and are judged as one, so the complaint is about the value 120, the code of
  // 'x'. The CR cases check that line numbers stay right without any LF, and that an empty line
  // among JASC colours is refused although the GIMP form permits it.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"short of a palette", std::vector<uint8_t>(767, 1), "767 bytes long"},
      {"between palettes", std::vector<uint8_t>(1000, 1), "not a whole number"},
      {"a value above 63", above63, "value 64 (palette 2, entry 5, blue), above 63"},
      {"an 8-bit raw palette", eightBit, "value 255 (palette 1, entry 0, red)"},
      {"text garbage", text("hello, world\n"), "does not begin with JASC-PAL or GIMP Palette"},
      {"768 bytes of text", std::vector<uint8_t>(768, 'x'), "value 120"},
      {"JASC without version", text("JASC-PAL\n16\n1 2 3\n"), "version 0100"},
      {"JASC count of 0", text("JASC-PAL\n0100\n0\n"), "not a number from 1 to 256"},
      {"JASC count of 257", text("JASC-PAL\n0100\n257\n"), "not a number from 1 to 256"},
      {"JASC with colours missing", text("JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n"),
       "announces 3 colours but holds 2"},
      {"JASC value above 255", text("JASC-PAL\n0100\n1\n1 256 3\n"), "line 4, \"1 256 3\""},
      {"JASC value above 255, CR line ends", text("JASC-PAL\r0100\r1\r1 256 3\r"),
       "line 4, \"1 256 3\""},
      {"JASC empty line among the colours, CR line ends",
       text("JASC-PAL\r0100\r2\r1 2 3\r\r4 5 6\r"), "line 5, \"\", is not a colour"},
      {"JASC negative value", text("JASC-PAL\n0100\n1\n-1 2 3\n"), "three values 0 to 255"},
      {"JASC two values", text("JASC-PAL\n0100\n1\n1 2\n"), "three values 0 to 255"},
      {"JASC words after the colour", text("JASC-PAL\n0100\n1\n1 2 3 4 5\n"), "line 4"},
      {"JASC lines after the colours", text("JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n"),
       "line 5, \"4 5 6\", follows the 1 colours"},
      {"GIMP without colours", text("GIMP Palette\nName: x\n# nothing\n"), "holds no colours"},
      {"GIMP with a bad line", text("GIMP Palette\n1 2 3 a\nred green blue\n"), "line 3"},
      {"GIMP with a bad line, CR line ends", text("GIMP Palette\r1 2 3 a\rred green blue\r"),
       "line 3"},
      {"GIMP with 257 colours", text(gimp257), "line 258 is colour 257"},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.Write("bad.pal", c.bytes);
    const std::string message = FailureOf<EFormatError>(file);
    EXPECT_NE(message.find("\"" + file + "\" is not a palette file"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(PaletteFile, ThingsThatAreNoFileAreRefusedWithoutWaiting) {
  TTempDir dir;
  struct Case {
    std::string what;
    std::string path;
    std::string says;
  };
  // Opening a pipe for reading normally blocks until a writer appears, so a reader that simply
  // opened it would hang the test.
  const std::string pipe = dir.File("pipe.pal");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The device matters for a similar reason: /dev/zero supplies bytes without end, so reading to
  // its end would never finish.
  const Case cases[] = {
      {"a folder", dir.Path().string(), "Is a directory"},
      {"a named pipe nobody writes to", pipe, "not a regular file"},
      {"a device", "/dev/zero", "not a regular file"},
      {"a missing file", dir.File("missing.pal"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = FailureOf<EInOutError>(c.path);
    EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(PaletteFile, AFileLongerThanAnyPaletteListIsRefusedBeforeItIsRead) {
  TTempDir dir;
  // One whole palette over the limit, filled with valid zeros: neither an uneven length nor a bad
  // value can be the reason for the refusal.
  const std::string file =
      dir.Write("huge.pal", std::vector<uint8_t>(kLargestPaletteFileBytes + kPaletteBytes, 0));
  const std::string message = FailureOf<EFormatError>(file);
  EXPECT_NE(message.find("no palette file read here is longer than"), std::string::npos) << message;
  // A file of exactly the limit must still be read. At 768 bytes each, 4096 palettes make 3145728
  // bytes, so changing the limit means changing this count.
  EXPECT_EQ(
      ReadPaletteFile(dir.Write("most.pal", std::vector<uint8_t>(kLargestPaletteFileBytes, 0)))
          .Palettes.size(),
      4096u);
}
