// Save As through the window: the dialog, what a save changes and what it must leave alone, and a
// save that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/Controls.h"
#include "app/EditorApplication.h"
#include "app/window/EditorFormUnit.h"
#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "shp/ShpWriter.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class EditorSaveAs : public ::testing::Test {
 protected:
  // Two 12 x 10 frames, frame 0 on screen with a few pixels painted through the tools, so the
  // document is modified and the journal holds the changes.
  void SetUp() override {
    T_SHP_Canvas second(12, 10);
    second[11][9] = 1;
    window.ShowFrames({T_SHP_Canvas(12, 10), second});
    editor.PutPixel(3, 4, 20);
    editor.PutPixel(5, 6, 21);
    ASSERT_TRUE(editor.Modified);
    ASSERT_FALSE(editor.UndoList.empty());
    editor.OpenDialog1.InitialDir = QStringLiteral("/earlier/");
    editor.SaveDialog1.InitialDir = QStringLiteral("/earlier/");
    editor.SaveDialog1.FileName = QStringLiteral("earlier.shp");
  }

  std::vector<uint8_t> ExpectedBytes() const { return DocumentBytes(editor); }
  std::vector<T_SHP_Canvas> Pixels() const { return TDocumentSnapshot(editor).Pixels; }
  void SaveAs(const std::string& path) {
    platform.FileDialogAnswers.push_back(QString::fromStdString(path));
    editor.SaveAs1->trigger();
  }
  // Everything a failed or cancelled save must leave as it was.
  void ExpectNothingChanged(std::size_t journalLength) {
    EXPECT_TRUE(editor.Modified);
    EXPECT_EQ(editor.UndoList.size(), journalLength);
    EXPECT_EQ(editor.OpenDialog1.InitialDir, QStringLiteral("/earlier/"));
    EXPECT_EQ(editor.SaveDialog1.InitialDir, QStringLiteral("/earlier/"));
    EXPECT_EQ(editor.SaveDialog1.FileName, QStringLiteral("earlier.shp"));
  }

  TEditorWindow window;
  TScriptedPlatform& platform = window.Platform;
  TSHPEditor& editor = window.Editor;
  // Where the tests save, apart from the file the document was opened from.
  TTempDir folder;
};

}  // namespace

TEST_F(EditorSaveAs, SavedDocumentCountsAsSavedAndTheJournalStartsAfresh) {
  editor.show();
  QCoreApplication::processEvents();
  TPaintRecorder counter(editor.imgEdit);
  const std::vector<T_SHP_Canvas> before = Pixels();

  SaveAs(folder.File("saved.shp"));
  QCoreApplication::processEvents();

  EXPECT_EQ(platform.DialogTitles, QStringList{QStringLiteral("Save SHP file")});
  EXPECT_EQ(TTempDir::Read(folder.File("saved.shp")), ExpectedBytes());
  EXPECT_FALSE(editor.Modified);
  const QString saveFolder = QString::fromStdString(folder.Path().string()) + QLatin1Char('/');
  EXPECT_EQ(editor.OpenDialog1.InitialDir, saveFolder);
  EXPECT_EQ(editor.SaveDialog1.InitialDir, saveFolder);
  EXPECT_EQ(editor.SaveDialog1.FileName, QStringLiteral("saved.shp"));
  EXPECT_TRUE(editor.UndoList.empty());
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(counter.Paints, 0) << "a save repainted the frame view";

  // Ctrl+Z has nothing left to take back, and leaving asks nothing.
  editor.Undo1->trigger();
  EXPECT_EQ(Pixels(), before);
  editor.Exit1->trigger();
  EXPECT_TRUE(platform.Confirmations.isEmpty());
  EXPECT_FALSE(editor.isVisible());

  // A change made after the save is taken back alone.
  editor.PutPixel(0, 0, 30);
  editor.Undo1->trigger();
  EXPECT_EQ(Pixels(), before);
}

TEST_F(EditorSaveAs, NameDecidesNothingAboutTheContent) {
  const std::vector<uint8_t> expected = ExpectedBytes();
  for (const char* name : {"sprite.shp", "sprite.mix", "sprite"}) {
    SaveAs(folder.File(name));
    EXPECT_EQ(TTempDir::Read(folder.File(name)), expected) << name;
    EXPECT_EQ(editor.SaveDialog1.FileName, QString::fromLatin1(name));
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"sprite.shp", "sprite.mix", "sprite"}));
}

TEST_F(EditorSaveAs, CancelledDialogChangesNothing) {
  const std::size_t journal = editor.UndoList.size();
  platform.FileDialogAnswers.push_back(std::nullopt);
  editor.SaveAs1->trigger();
  EXPECT_EQ(platform.DialogTitles.size(), 1);
  ExpectNothingChanged(journal);
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(EditorSaveAs, FailedSaveIsReportedAndKeepsTheDocumentUnsaved) {
  const std::string notAFolder = folder.Write("plain", {7, 7, 7});
  const std::string target = notAFolder + "/sprite.shp";
  const std::size_t journal = editor.UndoList.size();
  platform.FileDialogAnswers.push_back(QString::fromStdString(target));
  try {
    editor.SaveAs1Click();
    ADD_FAILURE() << "the save did not fail";
  } catch (const EInOutError& failure) {
    // What the application object does with a failure that leaves a handler.
    ReportFailure(platform, failure);
  }
  ASSERT_EQ(platform.Exceptions.size(), 1);
  EXPECT_TRUE(platform.Exceptions[0].contains(QString::fromStdString(target)))
      << platform.Exceptions[0].toStdString();
  EXPECT_TRUE(platform.Exceptions[0].contains(QStringLiteral("Not a directory")));
  ExpectNothingChanged(journal);
  EXPECT_EQ(TTempDir::Read(notAFolder), (std::vector<uint8_t>{7, 7, 7}));

  // The unsaved changes are still guarded.
  EXPECT_FALSE(editor.FormCloseQuery());
  EXPECT_EQ(platform.Confirmations.size(), 1);
}

// A link to a sprite stays a link to it, and the sprite keeps who may read it.
TEST_F(EditorSaveAs, SavingThroughALinkReplacesTheLinkedFileAndKeepsItsPermissions) {
  const std::string real = folder.Write("real.shp", {1, 2, 3});
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  fs::create_symlink("real.shp", folder.Path() / "link.shp");

  SaveAs(folder.File("link.shp"));

  EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.shp"));
  EXPECT_EQ(TTempDir::Read(real), ExpectedBytes());
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(editor.SaveDialog1.FileName, QStringLiteral("link.shp"));
}

// A file opened with run-length frames goes back out raw, each frame cropped to its content.
TEST_F(EditorSaveAs, OpenedRunLengthFramesAreSavedRaw) {
  TShpFixture shp(9, 7);
  shp.AddRunLengthPixels(2, 1, {{0, 5, 5, 0}, {6, 0, 0, 0}});
  shp.AddRunLengthPixels(0, 0, {{0, 0, 0}, {0, 0, 1}});
  const std::string opened = shp.WriteTo(folder.File("compressed.shp"));
  editor.LoadSHP(QString::fromStdString(opened));
  const std::vector<T_SHP_Canvas> loaded = Pixels();

  SaveAs(folder.File("raw.shp"));

  const std::vector<uint8_t> saved = TTempDir::Read(folder.File("raw.shp"));
  EXPECT_EQ(saved, ExpectedBytes());
  ASSERT_EQ(saved.size(), 8u + 2 * 24 + 2 * 3 + 1);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ReadInt32(saved.data() + 8 + 24 * i + 8), 0) << "image " << i << " compression";
  const TSHPImageHeader first{saved.data() + 8};
  EXPECT_EQ(std::vector<int>({first.X(), first.Y(), first.CX(), first.CY()}),
            std::vector<int>({2, 1, 3, 2}));
  TSHP_TS reader;
  reader.LoadFromFile(folder.File("raw.shp"));
  ASSERT_EQ(reader.ImageCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(reader.Image(i), loaded[i]) << "frame " << i;
}
