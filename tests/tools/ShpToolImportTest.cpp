// shp-tool import: indexed PNGs in, the editor's Save As bytes out, or nothing at all.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <set>

#include "png/PngFrames.h"
#include "shp/SHP_TS.h"
#include "shp/ShpWriter.h"
#include "tests/png/PngTestPalette.h"
#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"

namespace fs = std::filesystem;

namespace {

// Collects the bare names of the entries directly in the folder, without descending into
// subfolders. A set makes two snapshots comparable whatever order the directory is listed in, so a
// file that appeared or vanished between them shows up as a difference.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

using TRows = std::vector<std::vector<uint8_t>>;

}  // namespace

// Exported frames imported again make the very file the editor's writer makes of that document.
TEST(ShpToolImport, ExportedFramesComeBackAsTheWriterWritesThem) {
  TTempDir folder;
  TShpFixture shp(7, 6);
  // The three frames cover a run-length image whose 5 x 2 box sits inside the canvas, a blank one,
  // and a raw 2 x 2 image in the corner. The boxes hold zeros at their edges and index 200, so
  // both transparency and high indices must survive the trip through PNG.
  shp.AddRunLengthPixels(1, 1, {{0, 9, 9, 0, 4}, {16, 0, 0, 0, 1}});
  shp.Add({.CX = 0, .CY = 1});  // blank
  shp.AddRaw(0, 0, {{1, 0}, {0, 200}});
  const std::string sprite = shp.WriteTo(folder.File("in.shp"));
  ASSERT_EQ(RunTool(folder, {"export", sprite, folder.File("frames")}).Status, 0);

  TSHP_TS reader;
  reader.LoadFromFile(sprite);
  // Owns the canvases that the document view only points to. Holding each through a unique_ptr
  // keeps its address fixed while the vector grows, and the vector must outlive the call to
  // BuildShpBytes.
  std::vector<std::unique_ptr<T_SHP_Canvas>> frames;
  TShpDocumentView document{7, 6, {}};
  for (int i = 0; i < reader.ImageCount(); ++i) {
    // An image that does not decode, as one with no width, becomes an untouched canvas of the full
    // 7 x 6 size, so the frame count and the positions of later frames stay right.
    frames.push_back(
        std::make_unique<T_SHP_Canvas>(reader.IsValid(i) ? reader.Image(i) : T_SHP_Canvas(7, 6)));
    document.Frames.push_back(frames.back().get());
  }

  const std::string out = folder.File("out.shp");
  // The order of the PNG arguments is the order of the frames. Export numbers its files from 0
  // with four digits.
  const TToolResult result =
      RunTool(folder, {"import", out, folder.File("frames/frame_0000.png"),
                       folder.File("frames/frame_0001.png"), folder.File("frames/frame_0002.png")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The expected bytes come from BuildShpBytes and not from in.shp, so the way the fixture laid
  // out or packed its input has no bearing on the result.
  EXPECT_EQ(TTempDir::Read(out), BuildShpBytes(document));
}

// Indexed PNGs of fewer bits a pixel, and interlaced ones, give their indices as they are.
TEST(ShpToolImport, AcceptsEveryKindOfIndexedImage) {
  TTempDir folder;
  // 15 is the largest index 4 bits can hold. Five pixels fill two and a half bytes at 4 bits and
  // less than one byte at 1 bit, so the rows of both files end in padding bits that must not turn
  // into pixels.
  const TRows rows = {{0, 15, 3, 0, 0}, {7, 0, 0, 0, 0}, {0, 0, 0, 0, 9}, {0, 1, 0, 0, 0}};
  const TRows bits = {{0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
  ASSERT_TRUE(WritePng(folder.File("four.png"), 5, PNG_COLOR_TYPE_PALETTE, 4, rows, true));
  ASSERT_TRUE(WritePng(folder.File("one.png"), 5, PNG_COLOR_TYPE_PALETTE, 1, bits));
  const std::string out = folder.File("out.shp");
  const TToolResult result =
      RunTool(folder, {"import", out, folder.File("four.png"), folder.File("one.png")});
  ASSERT_EQ(result.Status, 0) << result.Err;

  TSHP_TS reader;
  reader.LoadFromFile(out);
  ASSERT_EQ(reader.ImageCount(), 2);
  // The sprite takes its canvas size from the PNGs, since the command line gives none.
  EXPECT_EQ(reader.Width(), 5);
  EXPECT_EQ(reader.Height(), 4);
  EXPECT_EQ(reader.Image(0), CanvasWithBox(5, 4, 0, 0, rows)) << CanvasText(reader.Image(0));
  EXPECT_EQ(reader.Image(1), CanvasWithBox(5, 4, 0, 0, bits)) << CanvasText(reader.Image(1));
}

// Every case runs against one folder holding the inputs and an existing output file. After each
// run the status, the message, the output's old bytes and the folder's list of names are checked,
// so a partial or temporary file left behind fails the test too.
TEST(ShpToolImport, RefusesImagesThatCannotBeFramesAndWritesNothing) {
  TTempDir folder;
  const TRows square(4, std::vector<uint8_t>(4, 1));
  const std::string good = folder.File("good.png");
  ASSERT_TRUE(WritePng(good, 4, PNG_COLOR_TYPE_PALETTE, 8, square));
  const std::string rgb = folder.File("rgb.png");
  // Twelve bytes a row are four pixels of three samples, so the image has the same 4 x 4 size as
  // the good one and only its colour type is wrong.
  ASSERT_TRUE(WritePng(rgb, 4, PNG_COLOR_TYPE_RGB, 8, TRows(4, std::vector<uint8_t>(12, 50))));
  const std::string grey = folder.File("grey.png");
  ASSERT_TRUE(WritePng(grey, 4, PNG_COLOR_TYPE_GRAY, 8, square));
  const std::string small = folder.File("small.png");
  ASSERT_TRUE(WritePng(small, 3, PNG_COLOR_TYPE_PALETTE, 8, TRows(2, std::vector<uint8_t>(3, 1))));
  const std::string huge = folder.File("huge.png");
  // One row of 40000 pixels passes the 32767 limit in width alone, and at 1 bit a pixel the file
  // stays small.
  ASSERT_TRUE(
      WritePng(huge, 40000, PNG_COLOR_TYPE_PALETTE, 1, TRows(1, std::vector<uint8_t>(40000))));
  const std::vector<uint8_t> goodBytes = TTempDir::Read(good);
  // The header is whole, the pixel data is not: found only while the pixels are read.
  const std::string cut =
      folder.Write("cut.png", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 30));
  // Five bytes are fewer than the eight of a PNG signature.
  const std::string text = folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'});
  const std::string missing = folder.File("missing.png");
  // Its sprite is 40 KB; the tool may write no more than 16 KiB a file.
  const std::string large = folder.File("large.png");
  ASSERT_TRUE(
      WritePng(large, 200, PNG_COLOR_TYPE_PALETTE, 8, TRows(200, std::vector<uint8_t>(200, 5))));
  const std::string out = folder.Write("out.shp", {'o', 'l', 'd'});
  // A regular file used below as if it were a folder, so no output can be created under it.
  const std::string plainFile = folder.Write("plain", {1});
  // Taken once all inputs and the old output exist. RunTool removes its own capture files before
  // it returns, so they never count as a difference.
  const std::set<std::string> before = Names(folder.Path());

  // Message is a part of the expected error text, not the whole. Status 1 stands for a wrong
  // command line, 2 for a file that cannot be used or saved. Only cases that set FileSizeLimit run
  // with one.
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
    rlim_t FileSizeLimit = RLIM_INFINITY;
  };
  const std::vector<TCase> cases = {
      {{out, good, rgb}, 2, Quoted(rgb) + " is not an indexed-colour PNG (it is RGB)"},
      {{out, grey}, 2, Quoted(grey) + " is not an indexed-colour PNG (it is greyscale)"},
      {{out, good, small},
       2,
       Quoted(small) + " is 3 x 2 pixels, but " + Quoted(good) + " is 4 x 4"},
      {{out, huge},
       2,
       Quoted(huge) + " is 40000 x 1 pixels; an SHP (TS) frame is at most 32767 x 32767."},
      {{out, good, cut}, 2, "Cannot read " + Quoted(cut)},
      {{out, text}, 2, Quoted(text) + " is not a PNG image."},
      {{out, good, missing}, 2, "Cannot open " + Quoted(missing) + ": No such file or directory"},
      {{plainFile + "/out.shp", good}, 2, "Cannot save " + Quoted(plainFile + "/out.shp")},
      {{out}, 1, "import takes an OUTFILE and at least one PNG"},
      {{out, rgb, "--palette", missing},
       2,
       "Cannot open the palette bundle file " + Quoted(missing)},
      {{out, good, "--index", "1"}, 1, "--index chooses a palette of the --palette bundle"},
      {{out, good, "--dither"}, 1, "--dither changes how colours become palette indices, and no "},
      {{out, good, "--remap"}, 1, "--remap changes how colours become palette indices, and no "},
      {{out, large}, 2, "Cannot save " + Quoted(out) + ": File too large", 16 * 1024},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    // RunTool reports a tool killed by a signal as 128 plus the signal's number. Expecting status
    // 2 under the 16 KiB limit therefore also demands that the tool outlives the file size signal
    // and reports the failed write itself.
    const TToolResult result = RunTool(folder, arguments, c.FileSizeLimit);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    EXPECT_EQ(TTempDir::Read(out), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.Message;
    EXPECT_EQ(Names(folder.Path()), before) << c.Message;
  }
}

namespace {

// An indexed PNG's signature, header and palette, cut off where its pixel data would begin: enough
// for a reader of headers, claiming width x height pixels.
std::vector<uint8_t> PngHeaderClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Appends one chunk: the data length, the four-letter type, the data, then a checksum. Numbers
  // go highest byte first, so the 13 bytes of IHDR data give the length 00 00 00 0D.
  const auto chunk = [&bytes](const char* type, const std::vector<uint8_t>& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((length >> shift) & 0xFF);
    // The checksum covers type and data but not the length, so these two are joined first and
    // summed in one call. A wrong sum would get the file refused for a damaged header instead of
    // its size.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), typed.begin(), typed.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, typed.data(), typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((crc >> shift) & 0xFF);
  };
  std::vector<uint8_t> header;
  for (uint32_t value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back((value >> shift) & 0xFF);
  header.insert(header.end(), {1, PNG_COLOR_TYPE_PALETTE, 0, 0, 0});  // 1 bit, not interlaced
  chunk("IHDR", header);
  // Two colours, black and white, are all that a 1-bit index can choose between.
  chunk("PLTE", {0, 0, 0, 255, 255, 255});
  // The length and type of the first data chunk, and nothing of its data.
  bytes.insert(bytes.end(), {0, 0, 0x10, 0, 'I', 'D', 'A', 'T'});
  return bytes;
}

}  // namespace

// Frames that could never fit in memory are refused from the PNG headers alone, before a pixel is
// read or a byte written, as a load refuses such a sprite.
TEST(ShpToolImport, RefusesFramesThatCannotFitInMemoryBeforeReadingAPixel) {
  TTempDir folder;
  // 32767 is the largest side a frame may have, so the size check lets this image pass and only
  // the memory needed for all frames can stop the import.
  const std::string claim = folder.Write("claim.png", PngHeaderClaiming(32767, 32767));
  const std::string out = folder.Write("out.shp", {'o', 'l', 'd'});
  const std::set<std::string> before = Names(folder.Path());
  // 4096 frames of a gibibyte each: more than any machine this runs on has available.
  std::vector<std::string> arguments = {"import", out};
  // The same small file is named 4096 times. At one byte a pixel, 32767 x 32767 is just under 1
  // GiB a frame, about 4 TiB in all.
  arguments.insert(arguments.end(), 4096, claim);
  const TToolResult result = RunTool(folder, arguments);
  EXPECT_EQ(result.Status, 2) << result.Err;
  EXPECT_NE(result.Err.find(Quoted(out)), std::string::npos) << result.Err;
  // As the file holds no pixel data, an attempt to decode it would end in a read error. This
  // message shows that the sizes in the headers were enough.
  EXPECT_NE(result.Err.find("4096 frames of 32767 x 32767 pixels would need"), std::string::npos)
      << result.Err;
  EXPECT_EQ(TTempDir::Read(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(Names(folder.Path()), before);
}

// With a palette, truecolour and greyscale PNGs take its nearest colours exactly as the editor's
// import maps them; indexed ones keep their indices beside them.
TEST(ShpToolImport, TakesTruecolourImagesThroughTheGivenPalette) {
  TTempDir folder;
  // A palette takes 256 x 3 = 768 bytes, so palette 1 begins right after these zeros.
  std::vector<uint8_t> bundle(768, 0);  // palette 0 all black: only palette 1 gives the answer
  const std::vector<uint8_t> palette = png_test::PaletteBytes();
  bundle.insert(bundle.end(), palette.begin(), palette.end());
  const std::string bundleFile = folder.Write("game.pal", bundle);
  const std::string rgb = folder.File("rgb.png");
  // Four RGBA pixels: black, near black, white, and a red whose alpha is 0. The last becomes index
  // 0 whatever its colour, while opaque black becomes index 1 and so stays visible.
  ASSERT_TRUE(WritePng(rgb, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                       {{0, 0, 0, 255, 4, 4, 4, 255, 255, 255, 255, 255, 250, 0, 0, 0}}));
  const std::string grey = folder.File("grey.png");
  // Samples of 16 bits take two bytes each, so these eight bytes are four pixels. The pair 128,
  // 128 is a mid grey and comes out as index 2.
  ASSERT_TRUE(WritePng(grey, 4, PNG_COLOR_TYPE_GRAY, 16, {{0, 0, 6, 6, 255, 255, 128, 128}}));
  const std::string indexed = folder.File("indexed.png");
  ASSERT_TRUE(WritePng(indexed, 4, PNG_COLOR_TYPE_PALETTE, 8, {{5, 6, 7, 8}}));

  const std::string out = folder.File("out.shp");
  const TToolResult result =
      RunTool(folder, {"import", out, rgb, grey, indexed, "--palette", bundleFile, "--index", "1"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  TSHP_TS reader;
  reader.LoadFromFile(out);
  ASSERT_EQ(reader.ImageCount(), 3);
  // The indexed image is left out here, so this holds two frames and the comparison below must
  // stop at index 2.
  const std::vector<T_SHP_Canvas> editor =
      ReadPngFrames({rgb, grey}, 4, 1, png_test::PaletteColours());
  // Indices written out by hand guard against the tool and the editor's import sharing the same
  // mistake.
  const TPixelRows expected[] = {{{1, 3, 4, 0}}, {{1, 3, 4, 2}}, {{5, 6, 7, 8}}};
  for (int i = 0; i < 3; ++i) {
    const T_SHP_Canvas frame = reader.IsValid(i) ? reader.Image(i) : T_SHP_Canvas(4, 1);
    EXPECT_EQ(frame, CanvasWithBox(4, 1, 0, 0, expected[i])) << i << "\n" << CanvasText(frame);
    if (i < 2) {
      EXPECT_EQ(frame, editor[i]) << i;
    }
  }
}

// --dither and --remap give the frames the editor's import gives with the same options.
TEST(ShpToolImport, DitherAndRemapReachTheColourMatching) {
  TTempDir folder;
  const std::string bundleFile = folder.Write("game.pal", png_test::PaletteBytes());
  // Six rows of eight RGBA pixels form a gradient. The largest values are 30 x 7 = 210 and 40 x 5
  // = 200, so none overflows a byte.
  TRows rows(6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      rows[y].insert(rows[y].end(),
                     {static_cast<uint8_t>(30 * x), static_cast<uint8_t>(40 * y), 40, 255});
  rows[0][0] = 250;  // a red next to the remap red
  rows[0][1] = rows[0][2] = 0;
  const std::string rgb = folder.File("rgb.png");
  ASSERT_TRUE(WritePng(rgb, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows));

  const std::pair<std::vector<std::string>, TColourOptions> cases[] = {
      {{}, {}},
      {{"--dither"}, {.Dither = true}},
      {{"--remap"}, {.Remap = true}},
      {{"--remap", "--dither"}, {.Dither = true, .Remap = true}},
  };
  std::vector<T_SHP_Canvas> frames;
  for (const auto& [options, colourOptions] : cases) {
    const std::string out = folder.File("out.shp");
    std::vector<std::string> arguments = {"import", out, rgb, "--palette", bundleFile};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const TToolResult result = RunTool(folder, arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    TSHP_TS reader;
    reader.LoadFromFile(out);
    ASSERT_EQ(reader.ImageCount(), 1);
    const T_SHP_Canvas frame = reader.IsValid(0) ? reader.Image(0) : T_SHP_Canvas(8, 6);
    const T_SHP_Canvas editor =
        ReadPngFrames({rgb}, 8, 6, png_test::PaletteColours(), colourOptions)[0];
    EXPECT_EQ(frame, editor) << CanvasText(frame) << "\n" << CanvasText(editor);
    // The red corner pixel must be index 16 with remap and 40 without it, in the dithered cases as
    // well.
    EXPECT_EQ(frame[0][0], colourOptions.Remap ? 16 : 40);
    // Compares the frame with those of the earlier cases, six pairs in all. Without this, an
    // option ignored by both the tool and the editor's import would pass unnoticed.
    for (const T_SHP_Canvas& other : frames) EXPECT_NE(frame, other) << "each option counts";
    frames.push_back(frame);
  }
}
