// shp-tool export: frames out as indexed PNGs, read back here with libpng index by index.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "palette/ColourTables.h"
#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"

namespace fs = std::filesystem;

namespace {

// A raw frame, a run-length frame (with a remap and a shadow index, and a transparent run) and a
// frame whose image has no width, so it is blank.
TShpFixture ThreeFrames() {
  TShpFixture shp(6, 5);
  shp.AddRaw(1, 1, {{1, 2, 3}, {4, 5, 6}});
  shp.AddRunLengthPixels(0, 2, {{0, 9, 9, 0, 0, 255}, {16, 0, 0, 0, 0, 1}});
  shp.Add({.X = 0, .Y = 0, .CX = 0, .CY = 2});
  return shp;
}

// The same three frames as ThreeFrames(), as whole canvases. The pixel rows are written out in
// both places, so a change to one needs the same change in the other.
std::vector<T_SHP_Canvas> ThreeFramesPixels() {
  return {CanvasWithBox(6, 5, 1, 1, {{1, 2, 3}, {4, 5, 6}}),
          CanvasWithBox(6, 5, 0, 2, {{0, 9, 9, 0, 0, 255}, {16, 0, 0, 0, 0, 1}}),
          T_SHP_Canvas(6, 5)};
}

// A set, because directory_iterator gives entries in no particular order; comparing it whole also
// catches files that should not be there.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Checks one exported image: the canvas size, 8-bit indexed, the frame's indices exactly, the
// given colour table and index 0 (only) transparent.
void ExpectFrameImage(const std::string& file, const T_SHP_Canvas& frame,
                      const std::array<TColor, 256>& colours) {
  const TPngImage png = ReadPng(file);
  ASSERT_EQ(png.Width, frame.Width()) << file;
  ASSERT_EQ(png.Height, frame.Height()) << file;
  EXPECT_EQ(png.ColourType, PNG_COLOR_TYPE_PALETTE) << file;
  EXPECT_EQ(png.BitDepth, 8) << file;
  EXPECT_EQ(CanvasOfPng(png), frame) << file << "\n" << CanvasText(CanvasOfPng(png));
  // Asserted before the loop, which reads all 256 entries.
  ASSERT_EQ(png.Palette.size(), 256u) << file;
  for (int i = 0; i < 256; ++i) {
    const png_color c = png.Palette[i];
    EXPECT_EQ(RGBColour(c.red, c.green, c.blue), colours[i]) << file << " colour " << i;
  }
  // PNG treats palette entries beyond the end of the alpha list as opaque, so a list of one 0
  // makes index 0 transparent and nothing else.
  EXPECT_EQ(png.Alphas, std::vector<uint8_t>{0}) << file;
}

// A bundle of `count` palettes whose components run past 63, so the scaling has to wrap.
std::vector<uint8_t> Bundle(int count) {
  // Components run from 0 to 79, and each palette starts 7 higher than the one before (0, 7, 14),
  // so picking the wrong position shows in the colours.
  std::vector<uint8_t> bytes;
  for (int p = 0; p < count; ++p)
    for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<uint8_t>((p * 7 + i * 3) % 80));
  return bytes;
}

// The colours expected for the palette at a position counted from 0. Each component is multiplied
// by 4 and cut to a byte: 63 becomes 252, while 78 gives 312 and wraps to 56.
std::array<TColor, 256> BundleColours(const std::vector<uint8_t>& bundle, int position) {
  std::array<TColor, 256> colours{};
  const uint8_t* p = bundle.data() + 768 * position;
  for (int i = 0; i < 256; ++i)
    colours[i] =
        RGBColour(static_cast<uint8_t>(p[3 * i] * 4), static_cast<uint8_t>(p[3 * i + 1] * 4),
                  static_cast<uint8_t>(p[3 * i + 2] * 4));
  return colours;
}

}  // namespace

TEST(ShpToolExport, WritesEveryFrameWithTheFallbackPalette) {
  TTempDir folder;
  const std::string sprite = ThreeFrames().WriteTo(folder.File("three.shp"));
  // Neither folder of this path exists yet, so the export has to create both levels.
  const std::string out = folder.File("frames/new");
  const TToolResult result = RunTool(folder, {"export", sprite, out});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(Names(out),
            (std::set<std::string>{"frame_0000.png", "frame_0001.png", "frame_0002.png"}));
  const std::vector<T_SHP_Canvas> frames = ThreeFramesPixels();
  // Appending the digit to three zeros matches the four-digit file names only while there are
  // fewer than ten frames.
  for (int i = 0; i < 3; ++i)
    ExpectFrameImage(out + "/frame_000" + std::to_string(i) + ".png", frames[i],
                     FallbackTables().Colours);
}

TEST(ShpToolExport, ColoursComeFromTheChosenBundlePalette) {
  TTempDir folder;
  const std::string sprite = ThreeFrames().WriteTo(folder.File("three.shp"));
  const std::vector<uint8_t> bundleBytes = Bundle(3);
  const std::string bundle = folder.Write("bundle.pal", bundleBytes);
  // Each case pairs the options with the position they should select: 0 when --index is absent,
  // and the same meaning whether --index stands before or after --palette.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"--palette", bundle}, 0},
      {{"--index", "2", "--palette", bundle}, 2},
      {{"--palette", bundle, "--index", "1"}, 1},
  };
  // One frame is enough here, since ExpectFrameImage compares the full colour table and not just
  // the indices the frame uses.
  const T_SHP_Canvas frame = ThreeFramesPixels()[1];
  for (const auto& [options, position] : cases) {
    // Every case exports into the same folder, so later ones must overwrite the images already
    // there. The positions differ from case to case, so an image left from the previous run would
    // fail the colour check.
    std::vector<std::string> arguments = {"export", sprite, folder.File("out")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const TToolResult result = RunTool(folder, arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    SCOPED_TRACE("palette position " + std::to_string(position));
    ExpectFrameImage(folder.File("out/frame_0001.png"), frame,
                     BundleColours(bundleBytes, position));
  }
}

TEST(ShpToolExport, RefusesWhatTheEditorRefusesAndWritesNothing) {
  TTempDir folder;
  TShpFixture negativeWidth(-3, 4);
  negativeWidth.AddRaw(0, 0, {{1}});
  TShpFixture negativeHeight(5, -2);
  negativeHeight.AddRaw(0, 0, {{1}});
  const std::string wide = negativeWidth.WriteTo(folder.File("wide.shp"));
  const std::string tall = negativeHeight.WriteTo(folder.File("tall.shp"));
  const std::string sprite = ThreeFrames().WriteTo(folder.File("three.shp"));
  // Two palettes, so positions 0 and 1 exist and the case asking for --index 2 is the first one
  // out of range.
  const std::string bundle = folder.Write("bundle.pal", Bundle(2));
  const std::string missing = folder.File("missing.shp");
  // Used as the parent of an output folder, which cannot be created below a plain file.
  const std::string plainFile = folder.Write("plain", {1});
  // Nothing in the test creates this folder. It is shared by nearly all cases, so one that wrongly
  // creates it makes the existence check fail for the cases after it too.
  const std::string out = folder.File("out");

  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  };
  // Status 2 goes with files that cannot be read, used or written, status 1 with a command line
  // that is wrong in itself. The messages are searched for as parts of the error output, so some
  // cases give only the quoted path.
  const std::vector<TCase> cases = {
      {{wide, out},
       2,
       "Cannot open " + Quoted(wide) +
           ": its frames are -3 x 4 pixels, and a frame cannot have a negative size."},
      {{tall, out},
       2,
       "Cannot open " + Quoted(tall) +
           ": its frames are 5 x -2 pixels, and a frame cannot have a negative size."},
      {{missing, out}, 2, "Cannot open " + Quoted(missing)},
      {{sprite, out, "--palette", folder.File("no.pal")}, 2, Quoted(folder.File("no.pal"))},
      {{sprite, out, "--palette", bundle, "--index", "2"}, 2, Quoted(bundle)},
      {{sprite, plainFile + "/out"}, 2, Quoted(plainFile + "/out")},
      {{sprite, out, "--index", "1"}, 1, "--index chooses a palette of the --palette bundle"},
      {{sprite, out, "--palette", bundle, "--index", "x"}, 1, "--index takes a palette position"},
      {{sprite, out, "--palette", bundle, "--index", "-1"}, 1, "--index takes a palette position"},
      {{sprite, out, "--palette"}, 1, "--palette needs a value"},
      {{sprite}, 1, "export takes a FILE and an OUTDIR"},
  };
  // The cases leave out the command name, which is put in front here.
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"export"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TToolResult result = RunTool(folder, arguments);
    EXPECT_EQ(result.Status, c.Status) << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    EXPECT_FALSE(fs::exists(out)) << c.Message;
  }
}

TEST(ShpToolExport, ACanvasWithoutPixelsWritesNoImageAndSaysSo) {
  TTempDir folder;
  // The image has a size of its own, but the canvas has no columns to show it in.
  TShpFixture noColumns(0, 5);
  noColumns.Add({.CX = 1, .CY = 1});
  TShpFixture noRowsNegative(0, -2);  // no columns, so the negative height sizes nothing
  noRowsNegative.Add({.CX = 1, .CY = 1});
  // The opposite case: a canvas with room for pixels, but no images in the file.
  TShpFixture noFrames(6, 5);
  // The same input file is rewritten on each pass. The output folder must still be missing at the
  // end of each, so it is not created ahead of the first image.
  for (const TShpFixture* shp : {&noColumns, &noRowsNegative, &noFrames}) {
    const std::string sprite = shp->WriteTo(folder.File("empty.shp"));
    const TToolResult result = RunTool(folder, {"export", sprite, folder.File("out")});
    // Having nothing to export counts as success; only the note in the normal output tells the
    // user why no folder appeared.
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("no image written"), std::string::npos) << result.Out;
    EXPECT_FALSE(fs::exists(folder.File("out")));
  }
}
