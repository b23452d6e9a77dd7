// The undo journal driven as a user drives it: pointer strokes on the frame view and Ctrl+Z.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <string>

#include "document/UndoJournal.h"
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
  EXPECT_EQ(w.CellColour(w.Grab(), 3, 2), TestColour(5));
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
  ASSERT_EQ(w.CellColour(w.Grab(), 2, 1), TestColour(16));

  w.CtrlZ();
  EXPECT_EQ(w.At(2, 1), 0);
  EXPECT_EQ(w.CellColour(w.Grab(), 2, 1), TestGrey(100 + 2 + 6));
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
  EXPECT_EQ(w.CellColour(w.Grab(), 2, 3), TestColour(5));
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
  // One record for the whole fill.
  ASSERT_EQ(w.Editor.UndoList.size(), 1u);
  ASSERT_TRUE(w.Editor.UndoList[0].Region);
  const T_SHP_Canvas& canvas = w.Canvas();
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 16) << i;

  w.CtrlZ();
  EXPECT_TRUE(w.Editor.UndoList.empty());
  for (std::size_t i = 0; i < canvas.ByteCount(); ++i) ASSERT_EQ(canvas.Data()[i], 5) << i;
}

// The record of a whole-frame fill costs about what the frame's bytes cost, not a journal entry
// per pixel (20 bytes each, 80 times the frame at this size).
TEST(Undo, AWholeFrameFillJournalsNoMoreThanHalfAgainTheFramesBytes) {
  const int side = 4096;
  TEditorWindow w(side, side, 1, 5);
  w.Editor.btnFillClick();
  w.Click(w.Cell(side - 1, 0));
  ASSERT_EQ(w.At(0, side - 1), 16);
  const std::size_t frameBytes = static_cast<std::size_t>(side) * side;
  EXPECT_LE(JournalBytes(w.Editor.UndoList), frameBytes * 3 / 2);
  w.CtrlZ();
  EXPECT_EQ(w.At(0, side - 1), 5);
  EXPECT_LE(JournalBytes(w.Editor.RedoList), frameBytes * 3 / 2);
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
  EXPECT_EQ(w.CellColour(w.Grab(), 2, 2), TestColour(16));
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

// --- Redo -------------------------------------------------------------------------------------

namespace {

// Keys typed into the control that has the focus (the window when none has), as CtrlZ does.
void Type(TEditorWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : &w.Editor, key, modifiers);
}

// The ways a user asks for Redo: the menu item and both keys.
enum class TRedoBy { Menu, CtrlY, CtrlShiftZ };

void AskForRedo(TEditorWindow& w, TRedoBy by) {
  switch (by) {
    case TRedoBy::Menu:
      w.Editor.Redo1->trigger();
      break;
    case TRedoBy::CtrlY:
      Type(w, Qt::Key_Y, Qt::ControlModifier);
      break;
    case TRedoBy::CtrlShiftZ:
      Type(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      break;
  }
}

const char* NameOf(TRedoBy by) {
  switch (by) {
    case TRedoBy::Menu:
      return "Menu";
    case TRedoBy::CtrlY:
      return "CtrlY";
    case TRedoBy::CtrlShiftZ:
      return "CtrlShiftZ";
  }
  return "Unknown";
}
void PrintTo(TRedoBy by, std::ostream* os) { *os << NameOf(by); }

class RedoBy : public ::testing::TestWithParam<TRedoBy> {};

// A fill undone and redone is one step each way: the region is filled again, shown in one repaint
// of its box, and the step can be undone once more.
TEST_P(RedoBy, TakesAFillAgainAsOneStep) {
  // A wall of 9 in column 4: the fill stays left of it.
  TEditorWindow w({MakeCanvas(8, 6, [](int x, int) { return x == 4 ? 9 : 5; })});
  w.ShowFrame(0, 4);
  w.Editor.btnFillClick();
  w.Click(w.Cell(1, 1));
  w.CtrlZ();
  ASSERT_EQ(w.At(2, 3), 5);
  w.Editor.Modified = false;  // as if the change had been saved; Redo changes the document again

  w.StartRecording();
  AskForRedo(w, GetParam());
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(w.At(x, y), x < 4 ? 16 : x == 4 ? 9 : 5) << x << "," << y;
  EXPECT_TRUE(w.Editor.Modified);
  EXPECT_EQ(w.Repainted(), QRegion(QRect(0, 0, 16, 24)));
  EXPECT_EQ(w.CellColour(w.Grab(), 2, 3), TestColour(16));
  EXPECT_TRUE(w.Editor.RedoList.empty());

  w.CtrlZ();
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(w.At(x, y), 5) << x << "," << y;
}

// Brush pixels come back one per Redo, the one undone last first, each with the index it was
// painted with, also when one pixel was painted twice.
TEST_P(RedoBy, TakesBrushPixelsAgainOneAtATime) {
  TEditorWindow w(8, 6, 1, 5);
  w.Click(w.Cell(1, 1));                   // 5 -> 16
  w.Click(w.Cell(2, 2));                   // 5 -> 16
  w.Click(w.Cell(2, 2), Qt::RightButton);  // 16 -> 3
  for (int i = 0; i < 3; ++i) w.CtrlZ();
  ASSERT_EQ(w.At(1, 1), 5);
  ASSERT_EQ(w.At(2, 2), 5);

  AskForRedo(w, GetParam());
  EXPECT_EQ(w.At(1, 1), 16);
  EXPECT_EQ(w.At(2, 2), 5);
  w.StartRecording();
  AskForRedo(w, GetParam());
  EXPECT_EQ(w.At(2, 2), 16);
  EXPECT_EQ(w.Repainted(), QRegion(QRect(2, 2, 1, 1)));
  AskForRedo(w, GetParam());
  EXPECT_EQ(w.At(2, 2), 3);
  EXPECT_EQ(w.CellColour(w.Grab(), 2, 2), TestColour(3));
  // Nothing is left to redo: another Redo changes nothing.
  AskForRedo(w, GetParam());
  EXPECT_EQ(w.At(1, 1), 16);
  EXPECT_EQ(w.At(2, 2), 3);
  EXPECT_EQ(w.Editor.UndoList.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(MenuAndKeys, RedoBy,
                         ::testing::Values(TRedoBy::Menu, TRedoBy::CtrlY, TRedoBy::CtrlShiftZ),
                         [](const ::testing::TestParamInfo<TRedoBy>& info) {
                           return std::string(NameOf(info.param));
                         });

// In a shadow frame an index 0 brought back by Redo shows the paired frame's grey.
TEST(Redo, IndexZeroInAShadowFrameShowsThePairedGrey) {
  // Frame 1 holds nothing but index 1: a shadow frame paired with frame 0.
  TEditorWindow w({MakeCanvas(6, 4, [](int x, int y) { return 100 + x + 6 * y; }),
                   MakeCanvas(6, 4, [](int, int) { return 1; })});
  w.ShowFrame(1, 4);
  ASSERT_TRUE(w.Editor.ShadowMode);
  w.Editor.SetActiveColour(false, 0);
  w.Editor.btnFillClick();
  w.Click(w.Cell(2, 1), Qt::RightButton);
  w.CtrlZ();
  ASSERT_EQ(w.CellColour(w.Grab(), 2, 1), TestColour(1));

  AskForRedo(w, TRedoBy::CtrlY);
  const QImage screen = w.Grab();
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(w.CellColour(screen, x, y), TestGrey(100 + x + 6 * y)) << x << "," << y;
}

TEST(Redo, DoesNothingWithNothingToRedo) {
  TEditorWindow w(8, 6, 1, 5);
  w.Click(w.Cell(1, 1));
  w.Editor.Modified = false;
  w.StartRecording();
  AskForRedo(w, TRedoBy::CtrlY);
  AskForRedo(w, TRedoBy::Menu);
  EXPECT_TRUE(w.Repainted().isEmpty());
  EXPECT_FALSE(w.Editor.Modified);
  EXPECT_EQ(w.At(1, 1), 16);
  EXPECT_EQ(w.Editor.UndoList.size(), 1u);
}

// A new change after an Undo makes the undone step impossible to take again; so does anything
// that empties the journal.
struct TForgetCase {
  const char* Name;
  void (*Act)(TEditorWindow& w, const std::string& folder);
};
void PrintTo(const TForgetCase& c, std::ostream* os) { *os << c.Name; }

class RedoForgotten : public ::testing::TestWithParam<TForgetCase> {};

TEST_P(RedoForgotten, AfterTheUndoneStepNothingIsRedone) {
  TEditorWindow w(8, 6, 2, 5);
  w.Click(w.Cell(1, 1));
  w.CtrlZ();
  ASSERT_FALSE(w.Editor.RedoList.empty());

  GetParam().Act(w, w.Folder.Path().string());
  EXPECT_TRUE(w.Editor.RedoList.empty());
  const std::vector<uint8_t> before(w.Canvas().Data(), w.Canvas().Data() + w.Canvas().ByteCount());
  const bool modified = w.Editor.Modified;
  AskForRedo(w, TRedoBy::CtrlY);
  EXPECT_EQ(std::vector<uint8_t>(w.Canvas().Data(), w.Canvas().Data() + w.Canvas().ByteCount()),
            before);
  EXPECT_EQ(w.Editor.Modified, modified);
  // Nor was the undone pixel painted again anywhere else.
  EXPECT_NE((*w.Editor.Frames[0])[1][1], 16);
}

INSTANTIATE_TEST_SUITE_P(
    Forgotten, RedoForgotten,
    ::testing::Values(TForgetCase{"NewBrushChange",
                                  [](TEditorWindow& w, const std::string&) {
                                    w.Click(w.Cell(3, 3));
                                  }},
                      TForgetCase{"NewFill",
                                  [](TEditorWindow& w, const std::string&) {
                                    w.Editor.btnFillClick();
                                    w.Click(w.Cell(3, 3), Qt::RightButton);
                                  }},
                      TForgetCase{"FrameStep",
                                  [](TEditorWindow& w, const std::string&) {
                                    QTest::mouseClick(w.Editor.btnNextFrame, Qt::LeftButton);
                                    ASSERT_EQ(w.Editor.CurrentFrame, 1);
                                  }},
                      TForgetCase{"ZoomStep",
                                  [](TEditorWindow& w, const std::string&) {
                                    QTest::mouseClick(w.Editor.btnZoomIn, Qt::LeftButton);
                                    ASSERT_EQ(w.Editor.Zoom, 2);
                                  }},
                      TForgetCase{"Load",
                                  [](TEditorWindow& w, const std::string& folder) {
                                    TShpFixture shp(8, 6);
                                    shp.AddRaw(0, 0, TPixelRows(6, std::vector<uint8_t>(8, 5)));
                                    w.Load(shp.WriteTo(folder + "/five.shp"));
                                  }},
                      TForgetCase{"CompletedSave",
                                  [](TEditorWindow& w, const std::string& folder) {
                                    w.Editor.SaveSHP(QString::fromStdString(folder + "/saved.shp"));
                                    ASSERT_FALSE(w.Editor.Modified);
                                  }}),
    [](const ::testing::TestParamInfo<TForgetCase>& info) { return std::string(info.param.Name); });

// Ctrl+Y and Ctrl+Shift+Z reach Redo whichever control has the focus, also those with a redo of
// their own.
TEST(Redo, KeysReachRedoFromTheBrushSizeAndThePaletteSelector) {
  TEditorWindow w(8, 6);
  w.Editor.cboPalette->addItem(QStringLiteral("one"));
  w.Editor.cboPalette->addItem(QStringLiteral("two"));
  for (QWidget* control :
       {static_cast<QWidget*>(w.Editor.spnBrushSize), static_cast<QWidget*>(w.Editor.cboPalette)}) {
    for (TRedoBy by : {TRedoBy::CtrlY, TRedoBy::CtrlShiftZ}) {
      w.Click(w.Cell(4, 3));
      control->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), control);
      w.CtrlZ();
      ASSERT_EQ(w.At(4, 3), 0);
      AskForRedo(w, by);
      EXPECT_EQ(w.At(4, 3), 16) << qPrintable(control->objectName());
      w.CtrlZ();
    }
  }
  EXPECT_EQ(w.Editor.spnBrushSize->value(), 1);
  EXPECT_EQ(w.Editor.cboPalette->currentIndex(), 0);
}

// Both keys reach Redo whichever control has the focus, and while a menu is dropped down, as
// Ctrl+Z reaches Undo; Alt+E then R chooses it from the menu.
TEST(Redo, KeysAndTheAccessKeyReachRedoFromEverywhere) {
  TEditorWindow w(8, 6);
  TSHPEditor& e = w.Editor;
  QSignalSpy redo(e.Redo1, &QAction::triggered);
  int expected = 0;
  const std::vector<QWidget*> controls{e.spnBrushSize, e.txtZoom,     e.txtFrame,
                                       e.cboPalette,   e.btnZoomIn,   e.btnZoomOut,
                                       e.btnPrevFrame, e.btnNextFrame};
  for (QWidget* control : controls) {
    SCOPED_TRACE(qPrintable(control->objectName()));
    control->setFocus();
    for (TRedoBy by : {TRedoBy::CtrlY, TRedoBy::CtrlShiftZ}) {
      AskForRedo(w, by);
      EXPECT_EQ(redo.count(), ++expected);
    }
  }
  for (QMenu* menu : {e.File1, e.Edit1}) {
    SCOPED_TRACE(qPrintable(menu->objectName()));
    QTest::keyClick(&e, menu == e.File1 ? Qt::Key_F : Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    expected += 2;
    EXPECT_EQ(redo.count(), expected);
    menu->hide();
  }
  QTest::keyClick(&e, Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(e.Edit1->isVisible());
  QTest::keyClick(e.Edit1, Qt::Key_R);
  EXPECT_EQ(redo.count(), ++expected);
  EXPECT_FALSE(e.Edit1->isVisible());
}

// Redo sits below Undo in the Edit menu, with its access key and both keys.
TEST(Redo, IsTheEditMenusItemBelowUndo) {
  TScriptedPlatform platform;
  TSHPEditor editor(platform);
  const QList<QAction*> items = editor.Edit1->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0], editor.Undo1);
  EXPECT_EQ(items[1], editor.Redo1);
  EXPECT_EQ(editor.Redo1->text(), QStringLiteral("&Redo"));
  EXPECT_TRUE(editor.Redo1->isEnabled());
  EXPECT_EQ(editor.Redo1->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
  EXPECT_EQ(editor.Redo1->objectName(), QStringLiteral("Redo1"));
}

}  // namespace
