// Keyboard access: the menu's access keys, and Ctrl+Z reaching Undo from every control.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include "app/Controls.h"
#include "tests/app/support/EditorWindow.h"

using Keyboard = TWindowTest;

TEST_F(Keyboard, CtrlZReachesUndoWhicheverControlHasTheFocus) {
  ShowActive();
  TSHPEditor& e = *editor;
  e.btnZoomOut->setEnabled(true);
  e.btnPrevFrame->setEnabled(true);
  QSignalSpy undo(e.Undo1, &QAction::triggered);
  const std::vector<QWidget*> controls{e.spnBrushSize, e.txtZoom,     e.txtFrame,
                                       e.cboPalette,   e.btnZoomIn,   e.btnZoomOut,
                                       e.btnPrevFrame, e.btnNextFrame};
  int expected = 0;
  for (QWidget* control : controls) {
    SCOPED_TRACE(qPrintable(control->objectName()));
    control->setFocus();
    QWidget* focus = e.focusWidget();
    ASSERT_TRUE(focus == control || control->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undo.count(), ++expected);
  }
  // The spin edit's number is untouched by the key.
  EXPECT_EQ(e.spnBrushSize->value(), 1);
}

// A dropped-down menu has the keyboard to itself; Ctrl+Z undoes all the same.
TEST_F(Keyboard, CtrlZUndoesWhileAMenuIsDroppedDown) {
  ShowActive();
  TSHPEditor& e = *editor;
  QSignalSpy undo(e.Undo1, &QAction::triggered);
  const std::pair<Qt::Key, QMenu*> menus[] = {{Qt::Key_F, e.File1}, {Qt::Key_E, e.Edit1}};
  int expected = 0;
  for (const auto& [accessKey, menu] : menus) {
    SCOPED_TRACE(qPrintable(menu->objectName()));
    QTest::keyClick(&e, accessKey, Qt::AltModifier);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undo.count(), ++expected);
    menu->hide();
  }
  // A modal dialog (a file dialog, a message box) still keeps the key from the window.
  QDialog dialog(&e);
  dialog.setModal(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undo.count(), expected);
}

TEST_F(Keyboard, AccessKeysOpenTheMenusAndRunTheirItems) {
  ShowActive();
  TSHPEditor& e = *editor;
  QSignalSpy undo(e.Undo1, &QAction::triggered);
  QSignalSpy saveAs(e.SaveAs1, &QAction::triggered);
  QSignalSpy newFile(e.New1, &QAction::triggered);
  auto choose = [&](Qt::Key menuKey, QMenu* menu, Qt::Key itemKey) {
    QTest::keyClick(&e, menuKey, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible()) << qPrintable(menu->objectName());
    QTest::keyClick(menu, itemKey);
    if (menu->isVisible()) menu->hide();  // a disabled item leaves the menu open
  };

  choose(Qt::Key_F, e.File1, Qt::Key_O);
  EXPECT_EQ(platform.DialogTitles, QStringList{QStringLiteral("Open SHP file")});
  choose(Qt::Key_E, e.Edit1, Qt::Key_U);
  EXPECT_EQ(undo.count(), 1);
  choose(Qt::Key_F, e.File1, Qt::Key_S);
  EXPECT_EQ(saveAs.count(), 1);
  choose(Qt::Key_F, e.File1, Qt::Key_N);
  EXPECT_EQ(newFile.count(), 0);
  // Open and Save As each showed their dialog; the disabled New showed nothing.
  EXPECT_EQ(platform.DialogTitles,
            (QStringList{QStringLiteral("Open SHP file"), QStringLiteral("Save SHP file")}));
  EXPECT_TRUE(e.isVisible());
  choose(Qt::Key_F, e.File1, Qt::Key_X);
  EXPECT_FALSE(e.isVisible());
}

// An editable line edit takes Ctrl+Z as its own undo; watched by the pass-through it leaves the
// key to the window's shortcut and keeps its text.
TEST(ShortcutPassThrough, LetsTheWindowShortcutHaveAKeyAnEditWouldTake) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "not watched");
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QAction undo(&window);
    undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    window.addAction(&undo);
    if (watched) (new TShortcutPassThrough(undo.shortcut(), &window))->Watch(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QSignalSpy triggered(&undo, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), watched ? 1 : 0);
    EXPECT_EQ(edit->text(), watched ? QStringLiteral("abc") : QString());
  }
}
