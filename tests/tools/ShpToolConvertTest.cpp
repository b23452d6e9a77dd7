// shp-tool convert and import --compress: the output reads back, in the editor's reader and in the
// tool's own info and export, to exactly the pixels the input holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

#include "shp/SHP_TS.h"
#include "shp/ShpWriter.h"
#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"
#include "tools/SampleData.h"

namespace fs = std::filesystem;

namespace {

// Images of every kind the reader takes: raw, run-length with pixels spilled into the next row,
// a line whose length field is 0, a transparent run cut short at the box's edge, a compression
// field whose high bytes are set, a shadow-only image, and two images that do not decode (no
// width; data beyond the end of the file).
TShpFixture MixedShapes() {
  TShpFixture shp(20, 12);
  shp.AddRaw(1, 1, {{1, 2, 3}, {4, 5, 6}});
  shp.AddRunLength(0, 0, 10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, TShpLine({}, 0), {0, 3, 7}});
  shp.AddRunLength(2, 3, 10, {{1, 2, 3, 4, 0, 9}, {0, 255, 8}});
  shp.AddRunLengthPixels(5, 5, {{0, 0, 7, 7, 0}, {16, 0, 0, 0, 31}});
  shp[3].Compression = 0x00010003;
  shp.AddRaw(0, 0, {{1, 0, 1}, {0, 1, 0}});
  shp.Add({.CX = 0, .CY = 2});
  shp.Add({.CX = 2, .CY = 2, .Offset = 100000});
  return shp;
}

// The frames of a file as the editor holds them after opening it: invalid images are blank.
std::vector<T_SHP_Canvas> FramesOf(const std::string& file) {
  TSHP_TS reader;
  reader.LoadFromFile(file);
  std::vector<T_SHP_Canvas> frames;
  for (int i = 0; i < reader.ImageCount(); ++i)
    frames.push_back(reader.IsValid(i) ? reader.Image(i)
                                       : T_SHP_Canvas(reader.Width(), reader.Height()));
  return frames;
}

// The frames as shp-tool export writes them, read back with libpng.
std::vector<T_SHP_Canvas> ExportedFrames(const TTempDir& folder, const std::string& file,
                                         const std::string& outDir) {
  const TToolResult result = RunTool(folder, {"export", file, folder.File(outDir)});
  EXPECT_EQ(result.Status, 0) << result.Err;
  std::vector<T_SHP_Canvas> frames;
  for (int i = 0;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%04d.png", i);
    const std::string png = folder.File(outDir) + name;
    if (!fs::exists(png)) break;
    frames.push_back(CanvasOfPng(ReadPng(png)));
  }
  return frames;
}

std::vector<uint8_t> SaveAsBytes(const std::vector<T_SHP_Canvas>& frames, int width, int height) {
  TShpDocumentView view{width, height, {}};
  for (const T_SHP_Canvas& frame : frames) view.Frames.push_back(&frame);
  return BuildShpBytes(view);
}

}  // namespace

TEST(ShpToolConvert, EveryModeReadsBackToThePixelsOfTheInput) {
  TTempDir folder;
  const std::string in = MixedShapes().WriteTo(folder.File("in.shp"));
  const std::vector<T_SHP_Canvas> original = FramesOf(in);
  const std::vector<T_SHP_Canvas> exported = ExportedFrames(folder, in, "in-frames");
  ASSERT_EQ(exported, original);

  const std::vector<std::vector<std::string>> modes = {{}, {"--raw"}, {"--compress"}};
  for (const std::vector<std::string>& mode : modes) {
    const std::string name = mode.empty() ? "default" : mode[0].substr(2);
    SCOPED_TRACE(name);
    const std::string out = folder.File(name + ".shp");
    // The input holds an image that does not decode: written as a blank frame on request only.
    std::vector<std::string> arguments = {"convert", in, out, "--allow-blank"};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    const TToolResult result = RunTool(folder, arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out.rfind("wrote " + out + ": 7 frames of 20 x 12 pixels", 0), 0u)
        << result.Out;

    EXPECT_EQ(FramesOf(out), original);
    EXPECT_EQ(ExportedFrames(folder, out, name + "-frames"), original);
    const TToolResult info = RunTool(folder, {"info", out, "--json"});
    EXPECT_EQ(info.Status, 0) << info.Err;
    EXPECT_EQ(info.Out.rfind("{\"width\": 20, \"height\": 12, \"frames\": [", 0), 0u) << info.Out;
    const bool anyCompressed = info.Out.find("\"compressed\": true") != std::string::npos;
    EXPECT_EQ(anyCompressed, name == "compress") << info.Out;
    if (name != "compress") {
      EXPECT_EQ(TTempDir::Read(out), SaveAsBytes(original, 20, 12));
    }
  }
}

// Random sprites of raw and run-length images, as the fixture writer makes them, through the
// built tool.
TEST(ShpToolConvert, RandomSpritesKeepTheirPixels) {
  TTempDir folder;
  std::mt19937 random(5);
  for (int round = 0; round < 12; ++round) {
    const int width = 1 + static_cast<int>(random() % 300);
    const int height = 1 + static_cast<int>(random() % 20);
    TShpFixture shp(width, height);
    for (int f = static_cast<int>(random() % 4); f > 0; --f) {
      const int cx = 1 + static_cast<int>(random() % width);
      const int cy = 1 + static_cast<int>(random() % height);
      TPixelRows rows(static_cast<std::size_t>(cy), std::vector<uint8_t>(cx));
      for (auto& row : rows)
        for (uint8_t& pixel : row)
          pixel = random() % 3 == 0 ? static_cast<uint8_t>(random() % 256) : 0;
      const int x = static_cast<int>(random() % (width - cx + 1));
      const int y = static_cast<int>(random() % (height - cy + 1));
      if (random() % 2)
        shp.AddRaw(x, y, rows);
      else
        shp.AddRunLengthPixels(x, y, rows);
    }
    const std::string in = shp.WriteTo(folder.File("random.shp"));
    const std::string out = folder.File("random-out.shp");
    SCOPED_TRACE("round " + std::to_string(round));
    const TToolResult result = RunTool(folder, {"convert", in, out, "--compress"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(FramesOf(out), FramesOf(in));
  }
}

TEST(ShpToolConvert, CompressingTheDemoSpriteMakesItSmallerAndCanWorkInPlace) {
  TTempDir folder;
  ASSERT_EQ(WriteSampleData(folder.Path().string()), "");
  const std::string demo = folder.File(kSampleSpriteFile);
  const std::vector<T_SHP_Canvas> original = FramesOf(demo);
  const std::string raw = folder.File("raw.shp");
  ASSERT_EQ(RunTool(folder, {"convert", demo, raw, "--raw"}).Status, 0);

  // In place: the input is read whole before the output replaces it.
  const TToolResult result = RunTool(folder, {"convert", demo, demo, "--compress"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_LT(fs::file_size(demo), fs::file_size(raw));
  EXPECT_NE(result.Out.find(std::to_string(fs::file_size(demo)) + " bytes"), std::string::npos)
      << result.Out;
  EXPECT_EQ(FramesOf(demo), original);
}

TEST(ShpToolConvert, RefusalsKeepTheirStatusAndTouchNoFile) {
  TTempDir folder;
  const std::string in = MixedShapes().WriteTo(folder.File("in.shp"));
  const std::string out = folder.WriteText("out.shp", "old");
  const std::string missing = folder.File("missing.shp");
  const std::string tiny = folder.Write("tiny.shp", {1, 2, 3});
  const std::string noFolder = folder.File("no/such/folder/x.shp");
  // The older layout: a 0 x 0 canvas, so no image of it decodes.
  TShpFixture older(0, 0);
  older.AddRaw(0, 0, {{1, 2}, {3, 4}});
  older.AddRunLengthPixels(1, 0, {{5}});
  const std::string old = older.WriteTo(folder.File("old.shp"));
  const std::vector<uint8_t> oldBytes = TTempDir::Read(old);
  const std::vector<uint8_t> inBytes = TTempDir::Read(in);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"convert", in}, 1, "convert takes an IN and an OUT file"},
      {{"convert", in, out, "x"}, 1, "convert takes an IN and an OUT file"},
      {{"convert", in, out, "--compress", "--raw"}, 1, "cannot be used together"},
      {{"convert", in, out, "--fast"}, 1, "unknown option --fast"},
      {{"convert", missing, out, "--compress"}, 2, Quoted(missing)},
      {{"convert", tiny, out}, 2, Quoted(tiny) + " is not an SHP (TS) sprite file"},
      {{"convert", in, noFolder, "--compress", "--allow-blank"},
       2,
       "Cannot save " + Quoted(noFolder)},
      {{"convert", in, out},
       2,
       "Cannot convert " + Quoted(in) +
           ": 1 of its 7 images cannot be decoded and would be written as blank frames; give "
           "--allow-blank to write them so."},
      {{"convert", in, in, "--compress"}, 2, "1 of its 7 images cannot be decoded"},
      {{"convert", old, old, "--compress"}, 2, "2 of its 2 images cannot be decoded"},
      // edit writes the sprite it reads, so it asks for the same say-so.
      {{"edit", old, old, "DuplicateFrame"},
       2,
       "Cannot edit " + Quoted(old) +
           ": 2 of its 2 images cannot be decoded and would be written as blank frames; give "
           "--allow-blank to write them so."},
      {{"import", out, "--compress"}, 1, "import takes an OUTFILE and at least one PNG"},
      {{"import", out, missing, "--compress"}, 2, Quoted(missing)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const TToolResult result = RunTool(folder, c.arguments);
    EXPECT_EQ(result.Status, c.status) << result.Err;
    EXPECT_NE(result.Err.find(c.says), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadText(out), "old");
    EXPECT_EQ(TTempDir::Read(in), inBytes);
    EXPECT_EQ(TTempDir::Read(old), oldBytes);
  }
  // No temporary file is left behind by the refused writes.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"in.shp", "old.shp", "out.shp", "tiny.shp"}));
}

TEST(ShpToolImport, CompressedImportHoldsThePixelsOfThePngs) {
  TTempDir folder;
  const TPixelRows first = {{0, 0, 0, 0, 0, 0, 0, 0},
                            {0, 5, 5, 5, 5, 5, 5, 0},
                            {0, 0, 0, 0, 0, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0, 9, 9}};
  const TPixelRows second = {{7, 0, 0, 0, 0, 0, 0, 3},
                             {1, 2, 3, 4, 5, 6, 7, 8},
                             {0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0}};
  ASSERT_TRUE(WritePng(folder.File("a.png"), 8, PNG_COLOR_TYPE_PALETTE, 8, first));
  ASSERT_TRUE(WritePng(folder.File("b.png"), 8, PNG_COLOR_TYPE_PALETTE, 8, second));
  const std::string out = folder.File("out.shp");
  const TToolResult result =
      RunTool(folder, {"import", out, folder.File("a.png"), "--compress", folder.File("b.png")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::vector<T_SHP_Canvas> expected = {CanvasWithBox(8, 4, 0, 0, first),
                                              CanvasWithBox(8, 4, 0, 0, second)};
  EXPECT_EQ(FramesOf(out), expected);
  TSHP_TS reader;
  reader.LoadFromFile(out);
  EXPECT_TRUE(reader.IsCompressed(0));   // 7 x 3 box: 21 bytes raw, 16 run-length
  EXPECT_FALSE(reader.IsCompressed(1));  // 8 x 2 box: 16 bytes either way, so raw
}
