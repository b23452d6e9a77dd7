// shp-tool info and the command line as a whole: help, usage errors, unreadable files.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/ShpFixture.h"
#include "tests/tools/ShpToolRun.h"

namespace {

// Images 0 and 1 decode (raw, run-length); 2 has no width; 3 reaches past the canvas; the header
// claims 6 images, so the headers of 4 and 5 lie beyond the end of the file. Image 0 carries a
// colour in its header, as the game's own sprites do.
TShpFixture MixedSprite() {
  TShpFixture shp(10, 8);
  // The box is 2 x 2 at (1, 2), inside the 10 x 8 canvas. The colour is set on the header that
  // AddRaw returns and is expected back as eight lower-case hex digits.
  shp.AddRaw(1, 2, {{1, 2}, {3, 4}}).Reserved1 = 0x00503c58;
  shp.AddRunLengthPixels(0, 0, {{5, 0, 6}});
  shp.Add({.X = 3, .Y = 4, .CX = 0, .CY = 5});
  // Columns 8 to 10 are needed, but the canvas ends at column 9. The single row 6 would fit, so
  // the width alone makes this image invalid.
  shp.AddRaw(8, 6, {{7, 7, 7}});
  // Replaces the count of the four images added above.
  shp.NumImages = 6;
  return shp;
}

// Counts newline characters, so text after the last newline is not a line here. A count of 1 thus
// also shows that a message ends its line.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(ShpToolInfo, JsonDescribesEveryImageInFileOrder) {
  TTempDir folder;
  const TShpFixture shp = MixedSprite();
  const std::string whole = folder.Write("mixed.shp", shp.Bytes());
  // Cut inside the run-length data: image 1 and everything after it lose their data.
  const std::string cut = folder.Write("cut.shp", shp.BytesCutAt(shp.DataOffsetOf(1) + 3));

  // An image whose header lies beyond the end of the file has no box or colour to report, so those
  // keys are left out. The text also closes the list and the object for both cases.
  const std::string missingHeaders =
      "{\"index\": 4, \"valid\": false, \"compressed\": false}, "
      "{\"index\": 5, \"valid\": false, \"compressed\": false}]}\n";
  struct TCase {
    std::string File;
    std::string Json;
  };
  // The two expectations differ only in image 1. Its header survives the cut, so it keeps its box
  // and still counts as compressed, but it is no longer valid. Image 0 stays valid because its
  // data comes before the cut.
  const std::vector<TCase> cases = {
      {whole,
       "{\"width\": 10, \"height\": 8, \"frames\": ["
       "{\"index\": 0, \"valid\": true, \"compressed\": false, \"x\": 1, \"y\": 2, \"cx\": 2, "
       "\"cy\": 2, \"colour\": \"00503c58\"}, "
       "{\"index\": 1, \"valid\": true, \"compressed\": true, \"x\": 0, \"y\": 0, \"cx\": 3, "
       "\"cy\": 1, \"colour\": \"00000000\"}, "
       "{\"index\": 2, \"valid\": false, \"compressed\": false, \"x\": 3, \"y\": 4, \"cx\": 0, "
       "\"cy\": 5, \"colour\": \"00000000\"}, "
       "{\"index\": 3, \"valid\": false, \"compressed\": false, \"x\": 8, \"y\": 6, \"cx\": 3, "
       "\"cy\": 1, \"colour\": \"00000000\"}, " +
           missingHeaders},
      {cut,
       "{\"width\": 10, \"height\": 8, \"frames\": ["
       "{\"index\": 0, \"valid\": true, \"compressed\": false, \"x\": 1, \"y\": 2, \"cx\": 2, "
       "\"cy\": 2, \"colour\": \"00503c58\"}, "
       "{\"index\": 1, \"valid\": false, \"compressed\": true, \"x\": 0, \"y\": 0, \"cx\": 3, "
       "\"cy\": 1, \"colour\": \"00000000\"}, "
       "{\"index\": 2, \"valid\": false, \"compressed\": false, \"x\": 3, \"y\": 4, \"cx\": 0, "
       "\"cy\": 5, \"colour\": \"00000000\"}, "
       "{\"index\": 3, \"valid\": false, \"compressed\": false, \"x\": 8, \"y\": 6, \"cx\": 3, "
       "\"cy\": 1, \"colour\": \"00000000\"}, " +
           missingHeaders},
  };
  for (const TCase& c : cases) {
    const TToolResult result = RunTool(folder, {"info", c.File, "--json"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    // The whole text is compared, so key order, spacing and the final newline are part of what the
    // test holds fixed. Invalid images are described, not treated as a failure: the status stays 0
    // and stderr stays empty.
    EXPECT_EQ(result.Out, c.Json) << c.File;
    EXPECT_EQ(result.Err, "");
  }

  TShpFixture empty(-3, 7);
  // The option comes before the file here, so either order must work. The negative width is
  // printed as it stands in the header, and no images give an empty list.
  const TToolResult none = RunTool(folder, {"info", "--json", empty.WriteTo(folder.File("e.shp"))});
  EXPECT_EQ(none.Out, "{\"width\": -3, \"height\": 7, \"frames\": []}\n");
}

TEST(ShpToolInfo, PlainOutputSummarisesTheFile) {
  TTempDir folder;
  const std::string file = MixedSprite().WriteTo(folder.File("mixed.shp"));
  const TToolResult result = RunTool(folder, {"info", file});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // Images 0 and 1 are the valid ones. The run-length and raw counts add up to 4, not 6, because
  // images 4 and 5 have no header that could tell their kind.
  EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')),
            file +
                ": SHP (TS) sprite of 10 x 8 pixels, 6 images (2 valid, 4 invalid; "
                "1 run-length, 3 raw)");
  EXPECT_EQ(Lines(result.Out), 7);  // the summary and one line per image
  EXPECT_NE(result.Out.find("  image 0: raw, box 2 x 2 at (1, 2), colour 00503c58\n"),
            std::string::npos)
      << result.Out;
}

TEST(ShpToolCommandLine, HelpGoesToStandardOutput) {
  TTempDir folder;
  // The export case names a file that was never created and gives no folder, so help must win
  // before arguments are checked or files opened.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, "Usage: shp-tool COMMAND"},
      {{"info", "--help"}, "Usage: shp-tool info FILE [--json]"},
      {{"export", "x.shp", "--help"}, "Usage: shp-tool export FILE OUTDIR"},
      {{"import", "--help"}, "Usage: shp-tool import OUTFILE PNG..."},
  };
  for (const auto& [arguments, start] : cases) {
    const TToolResult result = RunTool(folder, arguments);
    EXPECT_EQ(result.Status, 0) << arguments[0];
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(result.Out.rfind(start, 0), 0u) << result.Out;
    EXPECT_EQ(result.Err, "");
  }
}

// Every failure is one line on stderr, naming the file when there is one, with its own status.
TEST(ShpToolCommandLine, FailuresSayWhatWentWrongInOneLine) {
  TTempDir folder;
  const std::string sprite = MixedSprite().WriteTo(folder.File("mixed.shp"));
  const std::string tiny = folder.Write("tiny.shp", {1, 2, 3, 4, 5});
  TShpFixture negative(4, 4);
  // A header that claims fewer than no images must be refused, not read as an empty sprite.
  negative.NumImages = -1;
  const std::string negativeCount = negative.WriteTo(folder.File("negative.shp"));
  const std::string missing = folder.File("missing.shp");

  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string Message;
  };
  // The first six cases are wrong command lines with status 1, the others files that cannot be
  // read, with status 2. For the folder and the negative count only the quoted name is required,
  // not the wording.
  const std::vector<TCase> cases = {
      {{}, 1, "Usage: shp-tool COMMAND"},
      {{"frobnicate"}, 1, "unknown command \"frobnicate\""},
      {{"info"}, 1, "info takes one FILE"},
      {{"info", sprite, sprite}, 1, "info takes one FILE"},
      {{"info", sprite, "--yaml"}, 1, "unknown option --yaml"},
      {{"info", sprite, "--json", "--json"}, 1, "--json is given twice"},
      {{"info", missing}, 2, "Cannot open " + Quoted(missing) + ": No such file or directory"},
      {{"info", folder.Path().string()}, 2, Quoted(folder.Path().string())},
      {{"info", tiny}, 2, Quoted(tiny) + " is not an SHP (TS) sprite file"},
      {{"info", negativeCount}, 2, Quoted(negativeCount)},
  };
  for (const TCase& c : cases) {
    const TToolResult result = RunTool(folder, c.Arguments);
    // The last argument labels a failed check. The empty case needs its own label, since back() on
    // an empty vector is undefined.
    const std::string what = c.Arguments.empty() ? "(nothing)" : c.Arguments.back();
    EXPECT_EQ(result.Status, c.Status) << what << ": " << result.Err;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << what << ": " << result.Err;
    // Running the tool with no arguments prints the usage text on stderr, so that case is exempt
    // from the rule of one line.
    if (!c.Arguments.empty()) {
      EXPECT_EQ(Lines(result.Err), 1) << result.Err;
    }
    EXPECT_EQ(result.Out, "");
  }
}
