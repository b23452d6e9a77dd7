// The undo journal driven as a user drives it: pointer strokes on the frame view and Ctrl+Z.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <string>

#include "tests/app/support/EditorWindow.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

class UndoAtZoom : public ::testing::TestWithParam<int> {};

// One brush pixel, then Ctrl+Z: the old index is back, drawn in its colour at the zoom, only
// that cell is repainted, and the window still counts as changed.
TEST_P(UndoAtZoom, RevertsOnePixelAndRedrawsItsCell) {
  TEditorWindow w(8, 6, 1, 5);
  w.ShowFrame(0, GetParam());
  w.Click(w.Cell(3, 2));
  ASSERT_EQ(w.At(3, 2), 16);

  w.StartRecording();
  w.CtrlZ();
  EXPECT_EQ(w.At(3, 2), 5);
  EXPECT_TRUE(w.Editor.UndoList.empty());
  EXPECT_TRUE(w.Editor.Modified);
  const int z = GetParam();
  EXPECT_EQ(w.Repainted(), QRegion(QRect(3 * z, 2 * z, z, z)));
  EXPECT_EQ(w.CellColour(w.Screen(), 3, 2), TestColour(5));
  // Undoing the only change does not make the document unchanged: closing still asks.
  EXPECT_FALSE(w.Editor.FormCloseQuery());
  EXPECT_EQ(w.Platform.Confirmations.size(), 1);
}

// In a shadow frame an index 0 brought back by Undo shows the paired frame's grey.
TEST_P(UndoAtZoom, RevertingIndexZeroInAShadowFrameShowsThePairedGrey) {
  // Frame 1 holds nothing but index 0: a shadow frame paired with frame 0.
  TEditorWindow w(
      {MakeCanvas(6, 4, [](int x, int y) { return 100 + x + 6 * y; }), T_SHP_Canvas(6, 4)});
  w.ShowFrame(1, GetParam());
  ASSERT_TRUE(w.Editor.ShadowMode);
  w.Editor.SetActiveColour(true, 16);
  w.Click(w.Cell(2, 1));
  ASSERT_EQ(w.CellColour(w.Screen(), 2, 1), TestColour(16));

  w.CtrlZ();
  EXPECT_EQ(w.At(2, 1), 0);
  EXPECT_EQ(w.CellColour(w.Screen(), 2, 1), TestGrey(100 + 2 + 6));
}

INSTANTIATE_TEST_SUITE_P(Zooms, UndoAtZoom, ::testing::Values(1, 4));

TEST(Undo, TwoChangesOfOnePixelAreRevertedOneAtATime) {
  TEditorWindow w(8, 6, 1, 5);
  w.Click(w.Cell(4, 4));                   // 5 -> 16
  w.Click(w.Cell(4, 4), Qt::RightButton);  // 16 -> 3
  w.CtrlZ();
  EXPECT_EQ(w.At(4, 4), 16);
  w.CtrlZ();
  EXPECT_EQ(w.At(4, 4), 5);
  EXPECT_TRUE(w.Editor.UndoList.empty());
}

// A repeated paint of the same index is no step: the next Undo reverts the change before it.
TEST(Undo, RepaintingTheSameIndexAddsNoStep) {
  TEditorWindow w(8, 6);
  w.Click(w.Cell(1, 1));
  w.Click(w.Cell(2, 2));
  w.Click(w.Cell(2, 2));
  EXPECT_EQ(w.Editor.UndoList.size(), 2u);
  w.CtrlZ();
  EXPECT_EQ(w.At(2, 2), 0);
  EXPECT_EQ(w.At(1, 1), 16);
}

// Every pixel of a stamp is a step of its own, the last painted first.
TEST(Undo, AStampIsRevertedPixelByPixelLastFirst) {
  TEditorWindow w(8, 6);
  w.Editor.spnBrushSize->setValue(3);
  w.Click(w.Cell(3, 3));  // columns and rows 2 to 4, column by column
  ASSERT_EQ(w.Editor.UndoList.size(), 9u);
  w.CtrlZ();
  EXPECT_EQ(w.At(4, 4), 0);
  EXPECT_EQ(w.At(4, 3), 16);
  for (int i = 0; i < 8; ++i) w.CtrlZ();
  for (int x = 2; x <= 4; ++x)
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(w.At(x, y), 0);
}

// A fill is one step: the whole region returns to the target index in one repaint.
TEST(Undo, RevertsAWholeFillAtOnce) {
  // A wall of 9 in column 4: the fill stays left of it.
  TEditorWindow w({MakeCanvas(8, 6, [](int x, int) { return x == 4 ? 9 : 5; })});
  w.ShowFrame(0, 4);
  w.Click(w.Cell(6, 1));  // a brush change before the fill
  w.Editor.btnFillClick();
  w.Click(w.Cell(1, 1));
  w.Editor.btnPaintClick();
  w.Click(w.Cell(0, 0), Qt::RightButton);  // a brush change after it: a step of its own

  w.CtrlZ();
  EXPECT_EQ(w.At(0, 0), 16);
  w.StartRecording();
  w.CtrlZ();
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(w.At(x, y), 5) << x << "," << y;
  EXPECT_EQ(w.At(6, 1), 16);
  EXPECT_EQ(w.Repainted(), QRegion(QRect(0, 0, 16, 24)));
  EXPECT_EQ(w.CellColour(w.Screen(), 2, 3), TestColour(5));
  w.CtrlZ();
  EXPECT_EQ(w.At(6, 1), 5);
  EXPECT_TRUE(w.Editor.UndoList.empty());
}

// Filling a whole large frame is one step and does not exhaust the stack.
TEST(Undo, WholeFrameFillOfALargeFrameIsOneStep) {
  const int side = 2048;
  TEditorWindow w(side, side, 1, 5);
  w.Editor.btnFillClick();
  w.Click(w.Cell(side / 2, side / 3));
  ASSERT_EQ(w.Editor.UndoList.size(), static_cast<std::size_t>(side) * side);
  EXPECT_EQ(w.Editor.UndoList.front().Group, w.Editor.UndoList.back().Group);
  const T_SHP_Canvas& canvas = w.Canvas();
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 16) << i;

  w.CtrlZ();
  EXPECT_TRUE(w.Editor.UndoList.empty());
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 5) << i;
}

TEST(Undo, DoesNothingOnAnEmptyJournal) {
  TEditorWindow w(8, 6, 1, 5);
  w.StartRecording();
  w.CtrlZ();
  EXPECT_TRUE(w.Repainted().isEmpty());
  EXPECT_FALSE(w.Editor.Modified);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(w.At(x, y), 5);
}

// Ctrl+Z between the events of a stroke reverts at once; the stroke then goes on journalling.
TEST(Undo, WorksInTheMiddleOfAStroke) {
  TEditorWindow w(8, 6);
  w.Press(w.Cell(1, 1));
  w.Move(w.Cell(2, 1));
  w.CtrlZ();
  EXPECT_EQ(w.At(2, 1), 0);
  w.Move(w.Cell(3, 1));
  w.Release(w.Cell(3, 1));
  EXPECT_EQ(w.Editor.UndoList.size(), 2u);
  w.CtrlZ();
  EXPECT_EQ(w.At(3, 1), 0);
  EXPECT_EQ(w.At(1, 1), 16);
}

}  // namespace

// The journal covers the frame on screen only: a zoom step or a frame step empties it, and Ctrl+Z
// afterwards changes nothing.
TEST(Undo, DoesNothingAfterAZoomStep) {
  TEditorWindow w(8, 6);
  w.Click(w.Cell(2, 2));
  QTest::mouseClick(w.Editor.btnZoomIn, Qt::LeftButton);
  ASSERT_EQ(w.Editor.Zoom, 2);
  EXPECT_TRUE(w.Editor.UndoList.empty());
  w.CtrlZ();
  EXPECT_EQ(w.At(2, 2), 16);
  EXPECT_EQ(w.CellColour(w.Screen(), 2, 2), TestColour(16));
}

TEST(Undo, DoesNothingAfterAFrameStep) {
  TEditorWindow w(8, 6, 3, 5);
  w.Click(w.Cell(2, 2));
  QTest::mouseClick(w.Editor.btnNextFrame, Qt::LeftButton);
  ASSERT_EQ(w.Editor.CurrentFrame, 1);
  EXPECT_TRUE(w.Editor.UndoList.empty());
  w.CtrlZ();
  EXPECT_EQ((*w.Editor.Frames[0])[2][2], 16);
  EXPECT_EQ((*w.Editor.Frames[1])[2][2], 5);
}

// A completed load empties the journal: Ctrl+Z cannot write an old index into the new frames.
TEST(Undo, DoesNothingAfterALoad) {
  TEditorWindow w(8, 6);
  w.Click(w.Cell(2, 2));
  ASSERT_EQ(w.Editor.UndoList.size(), 1u);

  TTempDir folder;
  TShpFixture shp(8, 6);
  shp.AddRaw(0, 0, TPixelRows(6, std::vector<uint8_t>(8, 9)));
  w.Editor.LoadSHP(QString::fromStdString(shp.WriteTo(folder.File("nine.shp"))));
  ASSERT_EQ(w.At(2, 2), 9);
  EXPECT_TRUE(w.Editor.UndoList.empty());
  w.CtrlZ();
  EXPECT_EQ(w.At(2, 2), 9);
}

// Ctrl+Z reverts the change whichever control has the focus, also those with an undo of their own.
TEST(Undo, CtrlZReachesUndoFromTheBrushSizeAndThePaletteSelector) {
  TEditorWindow w(8, 6);
  w.Editor.cboPalette->addItem(QStringLiteral("one"));
  w.Editor.cboPalette->addItem(QStringLiteral("two"));
  for (QWidget* control :
       {static_cast<QWidget*>(w.Editor.spnBrushSize), static_cast<QWidget*>(w.Editor.cboPalette)}) {
    ASSERT_TRUE(control->isVisible()) << qPrintable(control->objectName());
    w.Click(w.Cell(4, 3));
    ASSERT_EQ(w.At(4, 3), 16);
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    w.CtrlZ();
    EXPECT_EQ(w.At(4, 3), 0) << qPrintable(control->objectName());
  }
  EXPECT_EQ(w.Editor.spnBrushSize->value(), 1);
  EXPECT_EQ(w.Editor.BrushSize, 1);
}
