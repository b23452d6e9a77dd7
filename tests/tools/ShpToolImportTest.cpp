// shp-tool import: indexed PNGs in, the editor's Save As bytes out, or nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "shp/SHP_TS.h"
#include "shp/ShpWriter.h"
#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"

namespace fs = std::filesystem;

namespace {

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
  shp.AddRunLengthPixels(1, 1, {{0, 9, 9, 0, 4}, {16, 0, 0, 0, 1}});
  shp.Add({.CX = 0, .CY = 1});  // blank
  shp.AddRaw(0, 0, {{1, 0}, {0, 200}});
  const std::string sprite = shp.WriteTo(folder.File("in.shp"));
  ASSERT_EQ(RunTool(folder, {"export", sprite, folder.File("frames")}).Status, 0);

  TSHP_TS reader;
  reader.LoadFromFile(sprite);
  std::vector<std::unique_ptr<T_SHP_Canvas>> frames;
  TShpDocumentView document{7, 6, {}};
  for (int i = 0; i < reader.ImageCount(); ++i) {
    frames.push_back(
        std::make_unique<T_SHP_Canvas>(reader.IsValid(i) ? reader.Image(i) : T_SHP_Canvas(7, 6)));
    document.Frames.push_back(frames.back().get());
  }

  const std::string out = folder.File("out.shp");
  const TToolResult result =
      RunTool(folder, {"import", out, folder.File("frames/frame_0000.png"),
                       folder.File("frames/frame_0001.png"), folder.File("frames/frame_0002.png")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(TTempDir::Read(out), BuildShpBytes(document));
}

// Indexed PNGs of fewer bits a pixel, and interlaced ones, give their indices as they are.
TEST(ShpToolImport, AcceptsEveryKindOfIndexedImage) {
  TTempDir folder;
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
  EXPECT_EQ(reader.Width(), 5);
  EXPECT_EQ(reader.Height(), 4);
  EXPECT_EQ(reader.Image(0), CanvasWithBox(5, 4, 0, 0, rows)) << CanvasText(reader.Image(0));
  EXPECT_EQ(reader.Image(1), CanvasWithBox(5, 4, 0, 0, bits)) << CanvasText(reader.Image(1));
}

TEST(ShpToolImport, RefusesImagesThatCannotBeFramesAndWritesNothing) {
  TTempDir folder;
  const TRows square(4, std::vector<uint8_t>(4, 1));
  const std::string good = folder.File("good.png");
  ASSERT_TRUE(WritePng(good, 4, PNG_COLOR_TYPE_PALETTE, 8, square));
  const std::string rgb = folder.File("rgb.png");
  ASSERT_TRUE(WritePng(rgb, 4, PNG_COLOR_TYPE_RGB, 8, TRows(4, std::vector<uint8_t>(12, 50))));
  const std::string grey = folder.File("grey.png");
  ASSERT_TRUE(WritePng(grey, 4, PNG_COLOR_TYPE_GRAY, 8, square));
  const std::string small = folder.File("small.png");
  ASSERT_TRUE(WritePng(small, 3, PNG_COLOR_TYPE_PALETTE, 8, TRows(2, std::vector<uint8_t>(3, 1))));
  const std::string huge = folder.File("huge.png");
  ASSERT_TRUE(
      WritePng(huge, 40000, PNG_COLOR_TYPE_PALETTE, 1, TRows(1, std::vector<uint8_t>(40000))));
  const std::vector<uint8_t> goodBytes = TTempDir::Read(good);
  // The header is whole, the pixel data is not: found only while the pixels are read.
  const std::string cut =
      folder.Write("cut.png", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 30));
  const std::string text = folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'});
  const std::string missing = folder.File("missing.png");
  // Its sprite is 40 KB; the tool may write no more than 16 KiB a file.
  const std::string large = folder.File("large.png");
  ASSERT_TRUE(
      WritePng(large, 200, PNG_COLOR_TYPE_PALETTE, 8, TRows(200, std::vector<uint8_t>(200, 5))));
  const std::string out = folder.Write("out.shp", {'o', 'l', 'd'});
  const std::string plainFile = folder.Write("plain", {1});
  const std::set<std::string> before = Names(folder.Path());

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
      {{out, large}, 2, "Cannot save " + Quoted(out) + ": File too large", 16 * 1024},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TToolResult result = RunTool(folder, arguments, c.FileSizeLimit);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    EXPECT_EQ(TTempDir::Read(out), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.Message;
    EXPECT_EQ(Names(folder.Path()), before) << c.Message;
  }
}
