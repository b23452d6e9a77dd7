// Ctrl+S: saving again to the document's own file, exactly as Save As to that name saves it, with
// no dialog and no question.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "shp/SHP_TS.h"
#include "tests/app/support/EditorWindow.h"

namespace fs = std::filesystem;

namespace {

class CtrlS : public ::testing::Test {
 protected:
  void SetUp() override { w.ShowActive(); }

  // Opens a two-frame sprite and paints a pixel, so there is something to save.
  std::string OpenAndPaint() {
    TShpFixture sprite(6, 5);
    sprite.AddRunLengthPixels(1, 1, {{0, 9, 9}, {4, 0, 0}});
    sprite.AddRaw(0, 0, {{1, 0}, {0, 1}});
    const std::string path = w.Load("sprite.shp", sprite);
    w->LeftColour = 7;
    w->btnPaint->click();
    QTest::mouseClick(w->imgEdit, Qt::LeftButton, {}, QPoint(4, 3));
    EXPECT_TRUE(w->Modified);
    return path;
  }

  void PressCtrlS() {
    w->txtFrame->setFocus();  // from a control, as a user types it
    QTest::keyClick(w->focusWidget(), Qt::Key_S, Qt::ControlModifier);
  }

  TEditorWindow w;
};

TEST_F(CtrlS, SavesToTheOpenedFileAsSaveAsWouldWithoutAsking) {
  const std::string path = OpenAndPaint();
  PressCtrlS();
  EXPECT_TRUE(w.Platform.DialogTitles.isEmpty());
  EXPECT_TRUE(w.Platform.Confirmations.isEmpty());
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty()) << w.Platform.Exceptions.join(' ').toStdString();
  EXPECT_FALSE(w->Modified);
  EXPECT_TRUE(w->UndoList.empty());

  // Save As to another name writes the very same bytes.
  const std::string other = w.Folder.File("other.shp");
  w.Platform.FileDialogAnswers = {QString::fromStdString(other)};
  w->SaveAs1->trigger();
  ASSERT_TRUE(fs::exists(other));
  EXPECT_EQ(TTempDir::Read(path), TTempDir::Read(other));
}

TEST_F(CtrlS, SavesToTheFileLastSavedTo) {
  const std::string opened = OpenAndPaint();
  const std::vector<uint8_t> before = TTempDir::Read(opened);
  const std::string other = w.Folder.File("other.shp");
  w.Platform.FileDialogAnswers = {QString::fromStdString(other)};
  w->SaveAs1->trigger();
  w->LeftColour = 9;
  QTest::mouseClick(w->imgEdit, Qt::LeftButton, {}, QPoint(2, 0));
  PressCtrlS();
  EXPECT_EQ(TTempDir::Read(opened), before) << "the opened file is no longer the document's";
  EXPECT_EQ(w.Platform.DialogTitles.size(), 1) << "only Save As showed its dialog";
  EXPECT_FALSE(w->Modified);
  EXPECT_EQ((*w->Frames[0])[2][0], 9);
  TSHP_TS reader;  // the pixel painted after Save As is in the file saved last
  reader.LoadFromFile(other);
  ASSERT_TRUE(reader.IsValid(0));
  EXPECT_EQ(reader.Image(0)[2][0], 9);
}

// A save that fails is reported and keeps everything, as a failed Save As does.
TEST_F(CtrlS, AFailedSaveKeepsTheDocumentUnsaved) {
  const std::string path = OpenAndPaint();
  const std::size_t journal = w->UndoList.size();
  // The file's place is taken by a folder: nothing can be written there.
  fs::remove(path);
  fs::create_directory(path);
  PressCtrlS();
  ASSERT_EQ(w.Platform.Exceptions.size(), 1);
  EXPECT_TRUE(w.Platform.Exceptions[0].contains(QString::fromStdString(path)))
      << w.Platform.Exceptions[0].toStdString();
  EXPECT_TRUE(w->Modified);
  EXPECT_EQ(w->UndoList.size(), journal);
  EXPECT_TRUE(fs::is_directory(path));
}

// With no file of its own yet (the first load failed), Ctrl+S asks for a name as Save As does.
TEST_F(CtrlS, WithoutAFileItAsksForAName) {
  PressCtrlS();
  EXPECT_EQ(w.Platform.DialogTitles, QStringList{QStringLiteral("Save SHP file")});
}

}  // namespace
