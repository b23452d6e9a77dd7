// The table of drawing tools and every tool's strokes, on documents without a window.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "document/tools/ToolTable.h"
#include "tests/document/DocumentSnapshot.h"

namespace {

TEST(ToolTable, EveryRowNamesATool) {
  std::set<std::string> keys;
  std::set<TTool> ids;
  for (const TToolInfo& row : ToolTable()) {
    SCOPED_TRACE(row.Name);
    EXPECT_TRUE(ids.insert(row.Id).second) << "ids are unique";
    EXPECT_TRUE(keys.insert(row.Key).second) << "keys are unique";
    EXPECT_EQ(&ToolInfo(row.Id), &row);
    const std::string caption = row.Caption;
    const std::size_t amp = caption.find('&');
    ASSERT_NE(amp, std::string::npos) << "an access key";
    EXPECT_EQ(caption.find('&', amp + 1), std::string::npos);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(caption[amp + 1])));
    EXPECT_FALSE(std::string(row.Glyph).empty());
    EXPECT_FALSE(std::string(row.Hint).empty());
    ASSERT_NE(row.Make, nullptr);
    EXPECT_NE(row.Make(), nullptr);
  }
  // The three buttons of the designed window, in their order.
  ASSERT_GE(ToolTable().size(), kDesignedTools);
  EXPECT_EQ(ToolTable()[0].Id, TTool::Brush);
  EXPECT_EQ(ToolTable()[1].Id, TTool::ColourPicker);
  EXPECT_EQ(ToolTable()[2].Id, TTool::Fill);
}

struct TPoint {
  int X;
  int Y;
};

struct TStrokeCase {
  const char* Name;
  TTool Tool;
  int32_t BrushSize;
  std::vector<TPoint> Points;   // the press, the moves, the release
  int Steps;                    // steps the stroke makes
  std::vector<TPoint> Changed;  // pixels that hold the colour afterwards
};

class ToolStroke : public ::testing::TestWithParam<TStrokeCase> {};

// An 8 x 6 frame of 5 with a wall of 9 in column 4.
TSpriteDocument WalledFrame() {
  TSpriteDocument document;
  auto frame = std::make_unique<T_SHP_Canvas>(8, 6);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 6; ++y) (*frame)[x][y] = x == 4 ? 9 : 5;
  document.Frames.push_back(std::move(frame));
  document.FrameWidth = 8;
  document.FrameHeight = 6;
  return document;
}

// Every step of a stroke is reported as it is made; Undo takes the steps back one at a time to
// the exact bytes, and Redo makes them again to the exact result.
TEST_P(ToolStroke, MakesItsStepsAndUndoAndRedoThemExactly) {
  const TStrokeCase& c = GetParam();
  TSpriteDocument document = WalledFrame();
  TEditHistory history;
  int reported = 0;
  TToolContext context{history,
                       document.State(),
                       c.BrushSize,
                       16,
                       true,
                       [&reported](const TStepSummary& step) {
                         EXPECT_FALSE(step.IsEmpty());
                         ++reported;
                       },
                       {}};
  const TDocumentSnapshot before = SnapshotOf(document);
  auto tool = ToolInfo(c.Tool).Make();
  for (std::size_t i = 0; i < c.Points.size(); ++i) {
    const TPoint p = c.Points[i];
    // After the press, the positions continue the stroke, as the window's drag gives them.
    context.InStroke = i > 0;
    if (i == 0) {
      tool->Press(context, p.X, p.Y);
    } else if (i + 1 == c.Points.size()) {
      tool->Release(context, p.X, p.Y);
    } else {
      tool->Move(context, p.X, p.Y);
    }
  }
  EXPECT_EQ(reported, c.Steps);
  EXPECT_EQ(StepsIn(history.UndoList), c.Steps);
  EXPECT_TRUE(tool->Overlay().IsEmpty());
  const T_SHP_Canvas& frame = *document.Frames[0];
  for (const TPoint p : c.Changed) EXPECT_EQ(frame[p.X][p.Y], 16) << p.X << "," << p.Y;
  const TDocumentSnapshot after = SnapshotOf(document);

  for (int i = 0; i < c.Steps; ++i) EXPECT_FALSE(history.Undo(document.State()).IsEmpty());
  EXPECT_EQ(SnapshotOf(document), before);
  for (int i = 0; i < c.Steps; ++i) history.Redo(document.State());
  EXPECT_EQ(SnapshotOf(document), after);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, ToolStroke,
    ::testing::Values(
        // The release paints where the last move did: no step of its own.
        TStrokeCase{"BrushDrag", TTool::Brush, 1, {{1, 1}, {2, 1}, {2, 1}}, 2, {{1, 1}, {2, 1}}},
        // Every pixel of a stamp is a step: columns and rows 2 to 4.
        TStrokeCase{"BrushStamp", TTool::Brush, 3, {{3, 3}, {3, 3}}, 9, {{2, 2}, {4, 4}}},
        // A drag joins each position to the one before, a stamp on every cell of the line.
        TStrokeCase{"BrushLine", TTool::Brush, 1, {{0, 0}, {4, 2}, {4, 2}}, 5, {{2, 1}, {4, 2}}},
        // Beyond the edge the brush paints nothing, and a line that leaves the frame stops at
        // its edge; a stamp over the edge paints the part inside.
        TStrokeCase{"BrushBeyondTheEdge", TTool::Brush, 1, {{-5, 10}, {-5, 10}}, 0, {}},
        TStrokeCase{"BrushLeavingTheFrame", TTool::Brush, 1, {{6, 1}, {12, 1}}, 2, {{7, 1}}},
        TStrokeCase{"BrushStampOverTheEdge", TTool::Brush, 3, {{7, 5}, {7, 5}}, 4, {{6, 4}}},
        // A fill is one step, and a second press in the filled region changes nothing.
        TStrokeCase{"Fill", TTool::Fill, 1, {{1, 1}, {2, 2}, {3, 5}}, 1, {{0, 0}, {3, 5}}},
        TStrokeCase{"FillOutsideTheFrame", TTool::Fill, 1, {{8, 0}, {-1, 0}}, 0, {}},
        TStrokeCase{"ColourPicker", TTool::ColourPicker, 1, {{4, 0}, {1, 1}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The picker answers the index under the pointer for the button pressed, and nothing outside
// the frame or in a frame without pixels.
TEST(ColourPicker, PicksTheIndexUnderThePointer) {
  TSpriteDocument document = WalledFrame();
  TEditHistory history;
  std::vector<std::pair<bool, int>> picked;
  TToolContext context{
      history, document.State(), 1, 0, false, {}, [&picked](bool left, TPaletteIndex colour) {
        picked.emplace_back(left, colour);
      }};
  auto picker = ToolInfo(TTool::ColourPicker).Make();
  picker->Press(context, 4, 2);
  picker->Move(context, 9, 2);
  picker->Release(context, 1, 5);
  EXPECT_EQ(picked, (std::vector<std::pair<bool, int>>{{false, 9}, {false, 5}}));
  EXPECT_EQ(context.Colour, 5) << "what the stroke goes on with";

  document.Frames[0]->Reset(0, 6);
  document.FrameWidth = 0;
  picker->Press(context, 0, 0);
  EXPECT_EQ(picked.size(), 2u);
}

// A frame without pixels gives the tools nothing to change.
TEST(ToolStroke, AFrameWithoutPixelsIsLeftAlone) {
  for (const TToolInfo& row : ToolTable()) {
    TSpriteDocument document;
    document.Frames.push_back(std::make_unique<T_SHP_Canvas>(0, 3));
    document.FrameHeight = 3;
    TEditHistory history;
    TToolContext context{history, document.State(), 3, 16, true, {}, {}};
    auto tool = row.Make();
    tool->Press(context, 0, 0);
    tool->Release(context, 0, 0);
    EXPECT_TRUE(history.UndoList.empty()) << row.Name;
  }
}

}  // namespace
