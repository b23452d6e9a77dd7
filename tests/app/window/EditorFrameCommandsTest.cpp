// The Sprite menu's frame commands through the real menu actions and keys: what each does to the
// frames, shadow pairs included, and how the result is shown (the frame entered as a frame step
// enters it, the document marked changed), and Undo and Redo of each.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/Controls.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/FrameLetters.h"

namespace {

using frame_letters::LettersOf;
using frame_letters::SpriteOf;

class FrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    w.UseDistinctColours();
    w.ShowActive();
  }

  // Loads the frames as a file and steps to `frame` with the next-frame button.
  void Open(const std::string& letters, int frame = 0) {
    w.Load("sprite.shp", SpriteOf(letters));
    for (int i = 0; i < frame; ++i) QTest::mouseClick(w->btnNextFrame, Qt::LeftButton);
    ASSERT_EQ(w->CurrentFrame, frame);
  }

  // Paints pixel (1, 0) of a colour frame with index 7, a change the journal holds.
  void PaintOnePixel() {
    w->LeftColour = 7;
    w->btnPaint->click();
    QTest::mouseClick(w->imgEdit, Qt::LeftButton, {}, QPoint(1, 0));
    ASSERT_EQ((*w->ActiveCanvas)[1][0], 7);
    ASSERT_FALSE(w->UndoList.empty());
  }

  TEditorWindow w;
};

TEST_F(FrameCommands, TheSpriteMenuFollowsEditWithAnAccessKeyOnEveryItem) {
  TSHPEditor& e = w.Editor;
  const QList<QAction*> bar = e.MainMenu1->actions();
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar[1], e.Edit1->menuAction());
  EXPECT_EQ(bar[2], e.Sprite1->menuAction());
  EXPECT_EQ(e.Sprite1->title(), QStringLiteral("&Sprite"));

  struct TItem {
    QAction* Action;
    const char* Caption;
    QKeySequence Shortcut;
  };
  const TItem items[] = {
      {e.InsertFrame1, "I&nsert frame", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
      {e.DuplicateFrame1, "&Duplicate frame", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {e.DeleteFrame1, "Dele&te frame", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
      {e.MoveFrameEarlier1, "Move frame &earlier",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)},
      {e.MoveFrameLater1, "Move frame &later",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)},
      {e.ImportFrames1, "&Import frames from PNG...", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {e.ExportFrames1, "E&xport frames to PNG...", QKeySequence(Qt::CTRL | Qt::Key_E)},
  };
  QList<QAction*> commands;
  for (QAction* action : e.Sprite1->actions())
    if (!action->isSeparator()) commands << action;
  ASSERT_EQ(commands.size(), static_cast<qsizetype>(std::size(items)));
  QString accessKeys;
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].Caption);
    EXPECT_EQ(commands[static_cast<qsizetype>(i)], items[i].Action);
    EXPECT_EQ(items[i].Action->text(), QString::fromLatin1(items[i].Caption));
    EXPECT_EQ(items[i].Action->shortcut(), items[i].Shortcut);
    const QString text = items[i].Action->text();
    accessKeys += text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
  }
  // One access key each, none shared.
  for (const QChar key : accessKeys)
    EXPECT_EQ(accessKeys.count(key), 1) << accessKeys.toStdString();
}

// Each command on single frames and on shadow pairs, started from a colour frame or a shadow
// frame, through its real menu action.
TEST_F(FrameCommands, EachCommandChangesTheFramesAndShowsTheResultingFrame) {
  struct TCase {
    QAction* TSHPEditor::*Command;
    const char* Name;
    const char* Before;
    int Frame;
    const char* After;
    int Shown;
    bool ShadowShown;
  };
  const TCase cases[] = {
      {&TSHPEditor::InsertFrame1, "insert", "ABC", 1, "A.BC", 1, false},
      {&TSHPEditor::InsertFrame1, "insert", "ABab", 3, "A.Ba.b", 4, true},
      {&TSHPEditor::DuplicateFrame1, "duplicate", "ABC", 2, "ABCC", 3, false},
      {&TSHPEditor::DuplicateFrame1, "duplicate", "ABab", 0, "AABaab", 1, false},
      {&TSHPEditor::DeleteFrame1, "delete", "ABC", 2, "AB", 1, false},
      {&TSHPEditor::DeleteFrame1, "delete", "ABCabc", 4, "ACac", 3, true},
      {&TSHPEditor::MoveFrameEarlier1, "earlier", "ABC", 2, "ACB", 1, false},
      {&TSHPEditor::MoveFrameEarlier1, "earlier", "ABCabc", 5, "ACBacb", 4, true},
      {&TSHPEditor::MoveFrameLater1, "later", "ABCabc", 0, "BACbac", 1, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Name << " on frame " << c.Frame << " of " << c.Before);
    Open(c.Before, c.Frame);
    w.Platform.ConfirmAnswers = {true};  // the delete question
    (w.Editor.*c.Command)->trigger();
    TSHPEditor& e = w.Editor;
    const std::string expected = c.After;
    EXPECT_EQ(LettersOf(e.Frames), expected);
    EXPECT_EQ(e.FrameCount, static_cast<int>(expected.size()));
    EXPECT_EQ(e.CurrentFrame, c.Shown);
    EXPECT_EQ(e.ActiveCanvas, e.Frames[c.Shown].get());
    EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" %1/%2").arg(c.Shown + 1).arg(expected.size()));
    EXPECT_EQ(e.btnPrevFrame->isEnabled(), c.Shown > 0);
    EXPECT_EQ(e.btnNextFrame->isEnabled(), c.Shown < static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(e.ShadowMode, c.ShadowShown);
    EXPECT_EQ(e.cnvPalette->isVisible(), !c.ShadowShown);
    EXPECT_TRUE(e.Modified);
  }
}

TEST_F(FrameCommands, DeleteAsksNamingTheFrameOrThePair) {
  TSHPEditor& e = w.Editor;
  Open("ABCabc", 4);
  w.Platform.ConfirmAnswers = {false};
  e.DeleteFrame1->trigger();
  EXPECT_EQ(w.Platform.Confirmations,
            QStringList{QStringLiteral("Delete frame 2 and its shadow frame 5?")});
  EXPECT_EQ(LettersOf(e.Frames), "ABCabc") << "No keeps every frame";
  EXPECT_FALSE(e.Modified);

  Open("ABC", 2);
  w.Platform.Confirmations.clear();
  w.Platform.ConfirmAnswers = {true};
  e.DeleteFrame1->trigger();
  EXPECT_EQ(w.Platform.Confirmations, QStringList{QStringLiteral("Delete frame 3?")});
  EXPECT_EQ(LettersOf(e.Frames), "AB");
}

// The commands that cannot act are disabled, and their handlers do nothing when called anyway.
TEST_F(FrameCommands, CommandsThatCannotActAreDisabledAndDoNothing) {
  TSHPEditor& e = w.Editor;
  struct TCase {
    const char* Frames;
    int Frame;
    bool Delete, Earlier, Later;
  };
  const TCase cases[] = {
      {"A", 0, false, false, false}, {"Aa", 1, false, false, false}, {"ABC", 0, true, false, true},
      {"ABC", 2, true, true, false}, {"ABab", 2, true, false, true}, {"ABab", 1, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.Frame << " of " << c.Frames);
    Open(c.Frames, c.Frame);
    EXPECT_EQ(e.DeleteFrame1->isEnabled(), c.Delete);
    EXPECT_EQ(e.MoveFrameEarlier1->isEnabled(), c.Earlier);
    EXPECT_EQ(e.MoveFrameLater1->isEnabled(), c.Later);
    EXPECT_TRUE(e.InsertFrame1->isEnabled());
    EXPECT_TRUE(e.DuplicateFrame1->isEnabled());
    w.Platform.ConfirmAnswers = {true};
    if (!c.Delete) e.DeleteFrame1Click();
    if (!c.Earlier) e.MoveFrameEarlier1Click();
    if (!c.Later) e.MoveFrameLater1Click();
    EXPECT_EQ(LettersOf(e.Frames), c.Frames);
    EXPECT_EQ(e.CurrentFrame, c.Frame);
    EXPECT_FALSE(e.Modified);
  }
  EXPECT_TRUE(w.Platform.Confirmations.isEmpty()) << "nothing to ask about";
}

// The shortcuts work whichever control has the focus, line edits and the spin edit included.
TEST_F(FrameCommands, ShortcutsReachTheCommandsFromEveryControl) {
  TSHPEditor& e = w.Editor;
  Open("ABCD", 1);
  struct TKey {
    QWidget* Focus;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* After;
    int Shown;
  };
  const TKey keys[] = {
      {e.txtFrame, Qt::Key_D, Qt::ControlModifier, "ABBCD", 2},
      {e.spnBrushSize, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier, "ABBCD", 1},
      {e.txtZoom, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, "ABBCD", 2},
      {e.txtFrame, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, "AB.BCD", 2},
      {e.spnBrushSize, Qt::Key_Delete, Qt::ControlModifier, "ABBCD", 2},
  };
  for (const TKey& k : keys) {
    SCOPED_TRACE(k.After);
    w.Platform.ConfirmAnswers = {true};
    k.Focus->setFocus();
    QTest::keyClick(e.focusWidget(), k.Key, k.Modifiers);
    EXPECT_EQ(LettersOf(e.Frames), k.After);
    EXPECT_EQ(e.CurrentFrame, k.Shown);
  }
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty()) << w.Platform.Exceptions.join(' ').toStdString();

  // With a menu dropped down, and not past a modal dialog.
  QTest::keyClick(&e, Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), e.File1);
  QTest::keyClick(e.File1, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(LettersOf(e.Frames), "ABBBCD");
  e.File1->hide();
  QDialog dialog(&e);
  dialog.setModal(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(LettersOf(e.Frames), "ABBBCD");
}

// A frame command is one step of the journal: Undo takes it back whole (the frames, the current
// frame) without emptying the journal, so the change before it can be undone next; Redo takes it
// again.
TEST_F(FrameCommands, UndoTakesAFrameCommandBackWholeAndRedoMakesItAgain) {
  TSHPEditor& e = w.Editor;
  Open("ABC", 0);
  PaintOnePixel();
  e.DuplicateFrame1->trigger();
  ASSERT_EQ(LettersOf(e.Frames), "AABC");
  ASSERT_EQ(e.CurrentFrame, 1);
  QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(LettersOf(e.Frames), "ABC");
  EXPECT_EQ(e.CurrentFrame, 0);
  EXPECT_EQ(e.ActiveCanvas, e.Frames[0].get());
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 1/3"));
  EXPECT_EQ((*e.Frames[0])[1][0], 7) << "the pixel is a step of its own";
  QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ((*e.Frames[0])[1][0], 0);
  EXPECT_TRUE(e.UndoList.empty());

  QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(LettersOf(e.Frames), "AABC");
  EXPECT_EQ(e.CurrentFrame, 1);
  EXPECT_EQ((*e.Frames[1])[1][0], 7) << "the copy holds the painted pixel";
  EXPECT_TRUE(e.Modified);
}

// A frame deleted by mistake comes back with Undo, paired shadow frame and all, in its canvas.
TEST_F(FrameCommands, UndoBringsADeletedFrameBack) {
  TSHPEditor& e = w.Editor;
  Open("ABCabc", 4);
  const T_SHP_Canvas* deleted = e.Frames[1].get();
  w.Platform.ConfirmAnswers = {true};
  e.DeleteFrame1->trigger();
  ASSERT_EQ(LettersOf(e.Frames), "ACac");
  e.Undo1->trigger();
  EXPECT_EQ(LettersOf(e.Frames), "ABCabc");
  EXPECT_EQ(e.Frames[1].get(), deleted);
  EXPECT_EQ(e.CurrentFrame, 4);
  EXPECT_EQ(e.FrameCount, 6);
  EXPECT_TRUE(e.ShadowMode);
  EXPECT_TRUE(e.DeleteFrame1->isEnabled());
  // The frame step, as designed, still empties the journal.
  e.Redo1->trigger();
  ASSERT_EQ(LettersOf(e.Frames), "ACac");
  QTest::mouseClick(e.btnPrevFrame, Qt::LeftButton);
  EXPECT_TRUE(e.UndoList.empty());
  EXPECT_TRUE(e.RedoList.empty());
}

}  // namespace
