// The drawing tools driven through the frame view with pointer events, at zoom 1 and zoom 4.
#include <gtest/gtest.h>

#include <QToolButton>
#include <set>
#include <string>
#include <utility>

#include "tests/app/support/EditorWindow.h"

namespace {

using TCells = std::set<std::pair<int, int>>;

// The cells whose index differs from `background`.
TCells ChangedCells(const T_SHP_Canvas& canvas, uint8_t background) {
  TCells cells;
  for (int x = 0; x < canvas.Width(); ++x)
    for (int y = 0; y < canvas.Height(); ++y)
      if (canvas[x][y] != background) cells.insert({x, y});
  return cells;
}

// The cells of `canvas` that a fill's journal record puts back when it is undone: its spans, or
// the cells of its box whose saved index differs from the canvas's.
TCells CellsOfRecord(const TUndoEntry& e, const T_SHP_Canvas& canvas) {
  TCells cells;
  if (!e.Region) return cells;
  const TUndoRegion& r = *e.Region;
  for (const TColumnSpan& s : r.Spans)
    for (int y = s.Top; y < s.Bottom; ++y) cells.insert({s.X, y});
  const int height = r.Box.Height();
  for (std::size_t i = 0; i < r.Bytes.size(); ++i) {
    const int x = r.Box.Left + static_cast<int>(i) / height;
    const int y = r.Box.Top + static_cast<int>(i) % height;
    if (r.Bytes[i] != canvas[x][y]) cells.insert({x, y});
  }
  return cells;
}

TCells Block(int x0, int x1, int y0, int y1) {
  TCells cells;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) cells.insert({x, y});
  return cells;
}

// --- Brush stamps
// ----------------------------------------------------------------------------------

struct TStampCase {
  const char* Name;
  int Size;
  int Zoom;
  QPoint View;  // where the press lands on the view
  TCells Expected;
};
void PrintTo(const TStampCase& c, std::ostream* os) { *os << c.Name; }

class BrushStampThroughPointer : public ::testing::TestWithParam<TStampCase> {};

// A 10 x 8 frame of index 0; the left colour 16 is painted with one click.
TEST_P(BrushStampThroughPointer, PaintsTheStampJournalsEachPixelAndShowsIt) {
  const TStampCase& c = GetParam();
  TEditorWindow w(10, 8);
  w.ShowFrame(0, c.Zoom);
  w.Editor.spnBrushSize->setValue(c.Size);
  ASSERT_EQ(w.Editor.BrushSize, c.Size);

  w.Click(c.View);

  EXPECT_EQ(ChangedCells(w.Canvas(), 0), c.Expected);
  EXPECT_TRUE(w.Editor.Modified);
  // One entry per changed pixel, each an undo step of its own.
  ASSERT_EQ(w.Editor.UndoList.size(), c.Expected.size());
  TCells journalled;
  for (std::size_t i = 0; i < w.Editor.UndoList.size(); ++i) {
    const TUndoEntry& e = w.Editor.UndoList[i];
    journalled.insert({e.X, e.Y});
    EXPECT_EQ(e.OldColour, 0);
    EXPECT_EQ(e.Frame, 0);
    EXPECT_EQ(e.Group, static_cast<int32_t>(i));
  }
  EXPECT_EQ(journalled, c.Expected);

  const QImage screen = w.Grab();
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 8; ++y)
      EXPECT_EQ(w.CellColour(screen, x, y), TestColour(c.Expected.count({x, y}) ? 16 : 0))
          << "cell " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, BrushStampThroughPointer,
    ::testing::Values(
        TStampCase{"Size1OddZoom1", 1, 1, {5, 3}, {{5, 3}}},
        TStampCase{"Size1EvenZoom4", 1, 4, {4 * 4 + 1, 6 * 4 + 3}, {{4, 6}}},
        TStampCase{"Size2Zoom1", 2, 1, {5, 5}, Block(4, 5, 4, 5)},
        // The three pixels left of and above the origin clamp onto it.
        TStampCase{"Size2AtOrigin", 2, 1, {0, 0}, {{0, 0}}},
        TStampCase{"Size3OddZoom4", 3, 4, {3 * 4, 3 * 4 + 3}, Block(2, 4, 2, 4)},
        TStampCase{"Size3EvenZoom1", 3, 1, {4, 4}, Block(2, 4, 2, 4)},
        TStampCase{"Size3MixedZoom4", 3, 4, {5 * 4 + 2, 4 * 4 + 2}, Block(4, 6, 2, 4)},
        // Odd last column of an even-width frame: the third column clamps onto the edge.
        TStampCase{"Size3LastColumn", 3, 1, {9, 1}, Block(8, 9, 0, 2)},
        // Less than one cell left of the view is column 0; the stamp reaches over the edge.
        TStampCase{"Size3LeftOfView", 3, 4, {-3, 5 * 4}, Block(0, 0, 4, 6)}),
    [](const ::testing::TestParamInfo<TStampCase>& info) { return std::string(info.param.Name); });

// Painting a pixel with the index it holds journals nothing, draws nothing, marks nothing.
// A scaled display reports the pointer in fractions of a view pixel; the pixel under the pointer
// is the one whose area holds it, so (2.75, 1.5) at zoom 1 is column 2, row 1, and the last column
// stays inside the frame.
TEST(DrawingTools, FractionalPointerPositionsTakeThePixelUnderThePointer) {
  TEditorWindow w(4, 3);
  for (const QPointF p : {QPointF(2.75, 1.5), QPointF(3.6, 2.9)}) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, p, w.Editor.imgEdit->mapToGlobal(p), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(w.Editor.imgEdit, &event);
    }
  }
  EXPECT_EQ(w.At(2, 1), 16);
  EXPECT_EQ(w.At(3, 2), 16);
  EXPECT_EQ(w.Editor.UndoList.size(), 2u);
}

TEST(DrawingTools, PaintingTheSameIndexChangesNothing) {
  TEditorWindow w(6, 4, 1, 16);
  w.ShowFrame(0, 4);
  w.StartRecording();
  w.Click(w.Cell(2, 2));
  EXPECT_TRUE(w.Editor.UndoList.empty());
  EXPECT_FALSE(w.Editor.Modified);
  EXPECT_TRUE(w.Repainted().isEmpty());
}

// A changed pixel repaints its own cell and nothing else of the view.
TEST(DrawingTools, APixelChangeRepaintsOnlyItsCell) {
  TEditorWindow w(10, 8);
  w.ShowFrame(0, 4);
  w.StartRecording();
  w.Click(w.Cell(3, 5));
  EXPECT_EQ(w.Repainted(), QRegion(QRect(12, 20, 4, 4)));
}

// A drag that leaves the frame paints up to its edge and nothing beyond: positions outside it are
// neither clamped onto the edge nor painted, and a line coming back in paints from the edge on.
TEST(DrawingTools, BrushDragLeavingTheFramePaintsNothingOutsideIt) {
  TEditorWindow w(10, 8);
  w.ShowFrame(0, 4);
  w.Press(w.Cell(2, 2));
  EXPECT_TRUE(w.Editor.MouseDown);
  w.Move({60, 9});   // right of the view: column 15, row 2
  w.Move({60, 21});  // down along the outside: rows 5 and 7
  w.Move({60, 29});
  w.Move(w.Cell(5, 6));   // back in: the line from (15, 7) enters at column 9, row 6
  w.Move({-20, 25});      // beyond the left edge
  w.Move({-20, -20});     // beyond the top-left corner
  w.Release({-20, 100});  // the line there stays left of the frame
  EXPECT_FALSE(w.Editor.MouseDown);
  TCells expected = Block(2, 9, 2, 2);
  expected.merge(Block(0, 9, 6, 6));
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), expected);
}

struct TDragCase {
  const char* Name;
  int Size;
  std::vector<QPoint> Cells;  // pressed at the first, moved through the rest, released at the last
  TCells Expected;
};
void PrintTo(const TDragCase& c, std::ostream* os) { *os << c.Name; }

TCells Union(std::initializer_list<TCells> parts) {
  TCells all;
  for (const TCells& part : parts) all.insert(part.begin(), part.end());
  return all;
}

class BrushDragJoinsPositions : public ::testing::TestWithParam<TDragCase> {};

// Pointer events far apart, as a quick hand makes them: every cell on the straight line between
// consecutive positions gets a stamp of the brush size, and each changed pixel is still its own
// undo step.
TEST_P(BrushDragJoinsPositions, PaintsEveryCellOfTheLineEachAsItsOwnStep) {
  const TDragCase& c = GetParam();
  TEditorWindow w(10, 8);
  w.ShowFrame(0, 2);
  w.Editor.spnBrushSize->setValue(c.Size);
  w.Press(w.Cell(c.Cells.front().x(), c.Cells.front().y()));
  for (std::size_t i = 1; i + 1 < c.Cells.size(); ++i)
    w.Move(w.Cell(c.Cells[i].x(), c.Cells[i].y()));
  w.Release(w.Cell(c.Cells.back().x(), c.Cells.back().y()));

  EXPECT_EQ(ChangedCells(w.Canvas(), 0), c.Expected);
  const std::vector<TUndoEntry>& journal = w.Editor.UndoList;
  ASSERT_EQ(journal.size(), c.Expected.size());
  for (std::size_t i = 0; i < journal.size(); ++i)
    EXPECT_EQ(journal[i].Group, static_cast<int32_t>(i)) << "entry " << i;
  const TUndoEntry last = journal.back();
  w.Editor.Undo();
  TCells afterUndo = c.Expected;
  afterUndo.erase({last.X, last.Y});
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), afterUndo) << "one step takes back one pixel";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, BrushDragJoinsPositions,
    ::testing::Values(TDragCase{"AlongARow", 1, {{0, 0}, {7, 0}, {7, 0}}, Block(0, 7, 0, 0)},
                      TDragCase{"Steep",
                                1,
                                {{1, 0}, {3, 7}, {3, 7}},
                                {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}},
                      TDragCase{"BackAndForth",
                                1,
                                {{2, 1}, {6, 1}, {2, 5}, {2, 5}},
                                Union({Block(2, 6, 1, 1), {{5, 2}, {4, 3}, {3, 4}}, {{2, 5}}})},
                      // A size-3 stamp moves in steps of two: a diagonal drag leaves no square out.
                      TDragCase{"DiagonalSize3",
                                3,
                                {{1, 1}, {7, 7}, {7, 7}},
                                Union({Block(0, 2, 0, 2), Block(2, 4, 2, 4), Block(4, 6, 4, 6),
                                       Block(6, 8, 6, 7)})},
                      // The release joins to the press when no move came between.
                      TDragCase{"ReleaseOnlySize2", 2, {{0, 4}, {6, 4}}, Block(0, 6, 3, 4)}),
    [](const ::testing::TestParamInfo<TDragCase>& info) { return std::string(info.param.Name); });

// Moves with no stroke going on do nothing; a release with none going on stamps once, alone.
TEST(DrawingTools, MovesPaintOnlyDuringAStroke) {
  TEditorWindow w(10, 8);
  w.Move(w.Cell(1, 1));
  EXPECT_TRUE(w.Editor.UndoList.empty());
  w.Press(w.Cell(2, 2));
  w.Release(w.Cell(5, 2));
  w.Move(w.Cell(7, 7));
  w.Release(w.Cell(7, 5));
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), Union({Block(2, 5, 2, 2), {{7, 5}}}));
}

// --- Buttons
// ---------------------------------------------------------------------------------------

struct TButtonCase {
  Qt::MouseButton Button;
  int Expected;  // 16 is the left colour, 3 the right one
};

class PaintingButtons : public ::testing::TestWithParam<TButtonCase> {};

TEST_P(PaintingButtons, LeftPaintsTheLeftColourOthersTheRight) {
  TEditorWindow w(6, 4);
  const TButtonCase c = GetParam();
  w.Press(w.Cell(1, 1), c.Button);
  w.Move(w.Cell(2, 1));
  w.Release(w.Cell(3, 1), c.Button);
  EXPECT_EQ(w.Editor.MouseButton, c.Button);
  EXPECT_EQ(w.Editor.DrawColour, c.Expected);
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), (TCells{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(w.At(2, 1), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PaintingButtons,
                         ::testing::Values(TButtonCase{Qt::LeftButton, 16},
                                           TButtonCase{Qt::RightButton, 3},
                                           TButtonCase{Qt::MiddleButton, 3}));

// --- Tool buttons
// ----------------------------------------------------------------------------------

TEST(DrawingTools, AtStartNoToolButtonIsDownAndThePressPaints) {
  TEditorWindow w(6, 4);
  EXPECT_FALSE(w.Editor.btnPaint->isChecked());
  EXPECT_FALSE(w.Editor.btnColourPicker->isChecked());
  EXPECT_FALSE(w.Editor.btnFill->isChecked());
  w.Click(w.Cell(2, 3));
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), (TCells{{2, 3}}));
}

TEST(DrawingTools, ASecondClickRaisesTheToolButtonAndTheToolStays) {
  TEditorWindow w(6, 4);
  QTest::mouseClick(w.Editor.btnFill, Qt::LeftButton);
  EXPECT_TRUE(w.Editor.btnFill->isChecked());
  EXPECT_EQ(w.Editor.Tool, TTool::Fill);
  QTest::mouseClick(w.Editor.btnFill, Qt::LeftButton);
  EXPECT_FALSE(w.Editor.btnFill->isChecked());
  EXPECT_EQ(w.Editor.Tool, TTool::Fill);
  w.Click(w.Cell(1, 1));
  EXPECT_EQ(ChangedCells(w.Canvas(), 0).size(), 24u);  // filled, not painted

  QTest::mouseClick(w.Editor.btnColourPicker, Qt::LeftButton);
  QTest::mouseClick(w.Editor.btnPaint, Qt::LeftButton);
  EXPECT_TRUE(w.Editor.btnPaint->isChecked());
  EXPECT_FALSE(w.Editor.btnColourPicker->isChecked());
  EXPECT_EQ(w.Editor.Tool, TTool::Brush);
}

// --- Fill
// --------------------------------------------------------------------------------------------

// Two regions of index 0 that meet only at a corner are filled separately.
TEST(DrawingTools, FillDoesNotPassADiagonalContact) {
  const T_SHP_Canvas frame =
      MakeCanvas(4, 4, [](int x, int y) { return (x < 2 && y < 2) || (x >= 2 && y >= 2) ? 0 : 1; });
  TEditorWindow w({frame, frame});
  w.ShowFrame(0, 4);
  w.Editor.btnFillClick();
  w.StartRecording();
  w.Click(w.Cell(1, 1));
  for (const auto& [x, y] : Block(0, 1, 0, 1)) EXPECT_EQ(w.At(x, y), 16);
  for (const auto& [x, y] : Block(2, 3, 2, 3)) EXPECT_EQ(w.At(x, y), 0);
  // The fill's cells are shown in one repaint of the region they span.
  EXPECT_EQ(w.Repainted(), QRegion(QRect(0, 0, 8, 8)));
  // The whole fill is one record in the journal, of the four cells it changed.
  ASSERT_EQ(w.Editor.UndoList.size(), 1u);
  EXPECT_EQ(CellsOfRecord(w.Editor.UndoList[0], w.Canvas()), Block(0, 1, 0, 1));
  EXPECT_EQ(w.Editor.UndoList[0].OldColour, 0);
  const QImage screen = w.Grab();
  EXPECT_EQ(w.CellColour(screen, 0, 0), TestColour(16));
  EXPECT_EQ(w.CellColour(screen, 3, 3), TestColour(0));
}

// A fill drag fills each region it enters, each as an undo step of its own; positions outside
// the frame do nothing, and less than a cell left of the view still counts as column 0.
TEST(DrawingTools, FillDragFillsEachRegionEnteredAndIgnoresOutside) {
  const T_SHP_Canvas frame = MakeCanvas(10, 8, [](int x, int) { return x >= 5 ? 5 : 0; });
  TEditorWindow w({frame, frame});
  w.ShowFrame(0, 4);
  w.Editor.btnFillClick();
  w.Press({-4, 9});  // column -1: outside, nothing
  EXPECT_TRUE(w.Editor.UndoList.empty());
  w.Move({-3, 9});  // column 0: the left half
  w.Move(w.Cell(7, 2));
  w.Move({200, 9});  // right of the view: nothing
  w.Release({-50, -50});
  EXPECT_TRUE(ChangedCells(w.Canvas(), 16).empty());
  // One record per fill, 40 cells each.
  ASSERT_EQ(w.Editor.UndoList.size(), 2u);
  EXPECT_EQ(CellsOfRecord(w.Editor.UndoList[0], w.Canvas()), Block(0, 4, 0, 7));
  EXPECT_EQ(CellsOfRecord(w.Editor.UndoList[1], w.Canvas()), Block(5, 9, 0, 7));
  EXPECT_NE(w.Editor.UndoList.front().Group, w.Editor.UndoList.back().Group);

  w.Editor.Undo();  // the second fill only
  EXPECT_EQ(ChangedCells(w.Canvas(), 16), Block(5, 9, 0, 7));
  w.Editor.Undo();
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), Block(5, 9, 0, 7));
}

// --- Colour picker
// -----------------------------------------------------------------------------------

TEST(DrawingTools, PickerBindsTheIndexUnderThePointerAndNeverReadsOutside) {
  T_SHP_Canvas frame(10, 8);
  frame[3][2] = 7;
  frame[6][5] = 42;
  TEditorWindow w({frame, frame});
  w.ShowFrame(0, 4);
  QTest::mouseClick(w.Editor.btnColourPicker, Qt::LeftButton);

  w.Press(w.Cell(3, 2));
  EXPECT_EQ(w.Editor.LeftColour, 7);
  EXPECT_EQ(w.Editor.DrawColour, 7);
  w.Move(w.Cell(6, 5));
  EXPECT_EQ(w.Editor.LeftColour, 42);
  w.Move({-10, -10});
  w.Release({500, 500});
  EXPECT_EQ(w.Editor.LeftColour, 42);
  EXPECT_EQ(w.Editor.DrawColour, 42);
  EXPECT_EQ(w.Editor.RightColour, 3);

  w.Click(w.Cell(3, 2), Qt::RightButton);
  EXPECT_EQ(w.Editor.RightColour, 7);
  w.Click(w.Cell(6, 5), Qt::MiddleButton);
  EXPECT_EQ(w.Editor.RightColour, 42);
  EXPECT_EQ(w.Editor.LeftColour, 42);

  EXPECT_TRUE(w.Editor.UndoList.empty());
  EXPECT_FALSE(w.Editor.Modified);
  EXPECT_EQ(ChangedCells(w.Canvas(), 0), (TCells{{3, 2}, {6, 5}}));
}

// --- Shadow frames
// -------------------------------------------------------------------------------------

// In a shadow frame index 0 shows the grey of the paired frame's pixel, by brush and by fill.
TEST(DrawingTools, IndexZeroInAShadowFrameShowsThePairedGrey) {
  // Frame 1 holds only transparent pixels when it is entered, so it is a shadow frame; filling
  // it with 5 then keeps shadow mode until the next frame step.
  TEditorWindow w(
      {MakeCanvas(6, 4, [](int x, int y) { return 40 + x + 10 * y; }), T_SHP_Canvas(6, 4)});
  w.ShowFrame(1, 4);
  ASSERT_TRUE(w.Editor.ShadowMode);
  w.Editor.SetActiveColour(true, 5);
  w.Editor.btnFillClick();
  w.Click(w.Cell(0, 0));
  w.Editor.btnPaintClick();
  w.Editor.SetActiveColour(true, 0);

  w.Click(w.Cell(2, 3));
  QImage screen = w.Grab();
  EXPECT_EQ(w.CellColour(screen, 2, 3), TestGrey(40 + 2 + 30));
  EXPECT_EQ(w.CellColour(screen, 1, 3), TestColour(5));

  w.Editor.btnFillClick();
  w.Click(w.Cell(0, 0));
  screen = w.Grab();
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(w.CellColour(screen, x, y), TestGrey(40 + x + 10 * y)) << x << "," << y;
}

// --- Nothing to edit
// -------------------------------------------------------------------------------------

class NothingToEdit : public ::testing::TestWithParam<void (TSHPEditor::*)()> {};

// Pointer input with no frames, or on a frame without pixels, changes and reads nothing.
TEST_P(NothingToEdit, PointerInputDoesNothing) {
  // No frames at all, then one frame without pixels in each way.
  for (const QSize size : {QSize(-1, -1), QSize(0, 0), QSize(0, 5), QSize(5, 0)}) {
    TEditorWindow window;
    TSHPEditor& editor = window.Editor;
    if (size.width() >= 0) window.ShowFrames({T_SHP_Canvas(size.width(), size.height())});
    (editor.*GetParam())();  // the tool button's handler
    editor.SetActiveColour(true, 9);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
      QTest::mousePress(editor.imgEdit, b, {}, {3, 3});
      QTest::mouseMove(editor.imgEdit, {5, 2});
      QTest::mouseRelease(editor.imgEdit, b, {}, {40, 40});
    }
    EXPECT_TRUE(editor.UndoList.empty());
    EXPECT_FALSE(editor.Modified);
    EXPECT_FALSE(editor.MouseDown);
    EXPECT_EQ(editor.LeftColour, 9);
    EXPECT_EQ(editor.RightColour, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, NothingToEdit,
                         ::testing::Values(&TSHPEditor::btnPaintClick,
                                           &TSHPEditor::btnColourPickerClick,
                                           &TSHPEditor::btnFillClick));

// --- Display colour
// ------------------------------------------------------------------------------------

// Index 0 in a shadow frame is shown as the paired frame's grey; index 1 and every other index,
// and index 0 outside shadow mode, as its own colour.
TEST(DrawingTools, DisplayColourUsesTheBackdropOnlyForIndexZeroInShadowMode) {
  T_SHP_Canvas paired(3, 2);
  paired[2][1] = 77;
  TEditorWindow w({paired, T_SHP_Canvas(3, 2)});
  EXPECT_EQ(w.Editor.DisplayColour(2, 1, 0), TestColour(0));
  w.Editor.btnNextFrameClick();  // frame 1 holds nothing but 0: a shadow frame paired with 0
  ASSERT_TRUE(w.Editor.ShadowMode);
  EXPECT_EQ(w.Editor.DisplayColour(2, 1, 0), TestGrey(77));
  EXPECT_EQ(w.Editor.DisplayColour(2, 1, 1), TestColour(1));
  EXPECT_EQ(w.Editor.DisplayColour(2, 1, 200), TestColour(200));
}

}  // namespace
