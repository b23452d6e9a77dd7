// shp-tool edit: the editor's Sprite-menu commands on files, through the same command objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/SpriteFile.h"
#include "tests/support/FrameLetters.h"
#include "tests/tools/ShpToolRun.h"

namespace {

using frame_letters::LettersOf;
using frame_letters::SpriteOf;

struct TEditCase {
  std::vector<std::string> Arguments;  // after IN OUT
  const char* Letters;
  const char* After;
};

// Each command gives the file the frames the editor's menu gives the document.
TEST(ShpToolEdit, RunsTheSpriteMenuCommandsOnAFile) {
  TTempDir folder;
  // An indexed 4 x 1 PNG holding 'X' in its first pixel.
  const std::string png = folder.File("x.png");
  ASSERT_TRUE(WritePng(png, 4, PNG_COLOR_TYPE_PALETTE, 8, {{'X', 0, 0, 0}}));
  const TEditCase cases[] = {
      {{"InsertFrame", "--frame", "1"}, "ABC", "A.BC"},
      {{"DuplicateFrame", "--frame", "3"}, "ABab", "ABBabb"},
      {{"DeleteFrame", "--frame", "2"}, "ABC", "AB"},
      {{"MoveFrameEarlier", "--frame", "5"}, "ABCabc", "ACBacb"},
      {{"MoveFrameLater"}, "ABC", "BAC"},
      {{"ImportFrames", "--frame", "0", png}, "ABC", "AXBC"},
  };
  for (const TEditCase& c : cases) {
    SCOPED_TRACE(c.Arguments[0] + " on " + c.Letters);
    const std::string in = SpriteOf(c.Letters).WriteTo(folder.File("in.shp"));
    std::vector<std::string> arguments = {"edit", in, folder.File("out.shp")};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TToolResult result = RunTool(folder, arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(LettersOf(LoadSprite(folder.File("out.shp")).Frames), c.After);
  }
}

// What the command cannot do, or the line does not say, is refused and nothing is written.
TEST(ShpToolEdit, RefusesWhatACommandCannotDo) {
  TTempDir folder;
  const std::string in = SpriteOf("A").WriteTo(folder.File("in.shp"));
  const std::string out = folder.File("out.shp");
  const std::vector<std::string> refused[] = {
      {"DeleteFrame"},                  // the last frame
      {"MoveFrameEarlier"},             // the first frame
      {"InsertFrame", "--frame", "4"},  // no such frame
      {"ExportFrames"},                 // shp-tool export does that
      {"Undo"},                         // no such command
      {"DuplicateFrame", "extra.png"},  // takes no PNG
      {"ImportFrames"},                 // no PNG to import
  };
  for (const std::vector<std::string>& command : refused) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> arguments = {"edit", in, out};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const TToolResult result = RunTool(folder, arguments);
    EXPECT_EQ(result.Status, 1) << result.Err;
    EXPECT_FALSE(std::ifstream(out).good());
  }
}

}  // namespace
