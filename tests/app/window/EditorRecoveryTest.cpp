// The recovery copy of unsaved work in the real window: written after a change, gone once the
// work is saved or given up, never in the way of editing or saving, and offered back at start-up
// after an editor died.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/window/EditorFormUnit.h"
#include "recovery/RecoveryStore.h"
#include "shp/InPlaceBackup.h"
#include "shp/SHP_TS.h"
#include "shp/ShpWriter.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const QString& path) {
  return TTempDir::Read(QFile::encodeName(path).toStdString());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A sprite of two 6 x 4 frames with content in each.
TShpFixture TwoFrames() {
  TShpFixture sprite(6, 4);
  sprite.AddRaw(1, 1, {{5, 6, 7}, {8, 9, 10}});
  sprite.AddRaw(0, 0, {{3}});
  return sprite;
}

class EditorRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedState_ = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.Path().c_str());
    // No waiting in tests: the copy is written as soon as the event loop runs.
    qputenv("SHP_EDITOR_RECOVERY_DELAY_MS", "0");
  }
  void TearDown() override {
    qputenv("XDG_STATE_HOME", savedState_);
    qunsetenv("SHP_EDITOR_RECOVERY_DELAY_MS");
  }

  fs::path Folder() const { return state.Path() / "shp-editor" / "recovery"; }

  // Runs the event loop until the window's copy holds exactly its document; answers its path.
  static QString WaitForCopyOf(TSHPEditor& editor) {
    QString path;
    const std::vector<uint8_t> expected = DocumentBytes(editor);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      path = editor.RecoveryCopyPath();
      return !path.isEmpty() && QFile::exists(path) && FileBytes(path) == expected;
    }));
    return path;
  }

  // What an editor killed after writing its copy leaves behind: the copy under its key and a
  // lock file that nobody holds any more. Answers the key.
  std::string LeaveDeadCopy(const TRecoverySnapshot& snapshot, int64_t writtenMs) {
    const std::string key = "1-" + std::to_string(1000000000000000 + ++deadEditors_);
    TRecoverySlot slot(Folder().string());
    slot.Write(snapshot, writtenMs);
    fs::copy_file(slot.InfoPath(), Folder() / (key + ".info"));
    fs::copy_file(slot.SpritePath(), Folder() / (key + ".shp"));
    std::ofstream(Folder() / (key + ".lock"));
    return key;
  }

  static TRecoverySnapshot Document(const std::string& original, int seed) {
    TRecoverySnapshot snapshot{original, 5, 3, {}};
    for (int f = 0; f < 2; ++f)
      snapshot.Frames.push_back(std::make_shared<const T_SHP_Canvas>(
          MakeCanvas(5, 3, [&](int x, int y) { return (x * 3 + y + seed + f) % 40; })));
    return snapshot;
  }

  TTempDir state;

 private:
  QByteArray savedState_;
  int deadEditors_ = 0;
};

TEST_F(EditorRecoveryTest, ACopyFollowsTheUnsavedDocumentAndLeavesItAlone) {
  TEditorWindow w;
  const std::string original = w.Load("tank.shp", TwoFrames());
  const std::vector<uint8_t> originalBytes = TTempDir::Read(original);
  TSHPEditor& e = w.Editor;
  e.PutPixel(0, 3, 44);
  const QString copy = WaitForCopyOf(e);

  // The copy loads to exactly the document's frames.
  TSHP_TS reader;
  reader.LoadFromFile(QFile::encodeName(copy).toStdString());
  ASSERT_EQ(reader.ImageCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(reader.Image(i), *e.Frames[i]) << "frame " << i;
  // Nothing of the editing state changed, and the user's file is as it was.
  EXPECT_TRUE(e.Modified);
  EXPECT_EQ(e.UndoList.size(), 1u);
  EXPECT_EQ(TTempDir::Read(original), originalBytes);
  EXPECT_EQ(e.SaveDialog1.FileName, QStringLiteral("tank.shp"));

  // Later changes and an undo are followed too.
  e.PutPixel(5, 0, 45);
  WaitForCopyOf(e);
  e.Undo();
  EXPECT_EQ(WaitForCopyOf(e), copy);
  EXPECT_EQ((*e.Frames[0])[5][0], 0);
}

TEST_F(EditorRecoveryTest, EachCopyHoldsTheWholeDocumentWhicheverFramesChanged) {
  TEditorWindow w;
  const std::string other = w.WriteFile("other.shp", TwoFrames().Bytes());
  w.Load("tank.shp", TwoFrames());
  TSHPEditor& e = w.Editor;
  e.PutPixel(0, 0, 60);
  WaitForCopyOf(e);
  // A copy after a change on another frame keeps the first frame's change too.
  e.btnNextFrameClick();
  e.PutPixel(4, 2, 61);
  WaitForCopyOf(e);
  EXPECT_EQ((*e.Frames[0])[0][0], 60);
  // Another file of the same size loads into the same canvases: its copy holds its own pixels.
  w.Platform.ConfirmAnswers = {true};
  w.Platform.FileDialogAnswers = {QFile::decodeName(other.c_str())};
  e.Open1Click();
  e.PutPixel(5, 3, 62);
  WaitForCopyOf(e);
  EXPECT_EQ((*e.Frames[0])[0][0], 0);
}

TEST_F(EditorRecoveryTest, TheCopyGoesOnlyWhenTheChangesAreSavedOrGivenUp) {
  enum class TChoice { Cancel, NewFile, OtherSprite };
  struct TCase {
    const char* what;
    std::deque<bool> confirmAnswers;
    TChoice fileDialog;
    std::function<void(TSHPEditor&)> act;
    bool copyStays;
  };
  const auto saveAs = [](TSHPEditor& e) { e.SaveAs1Click(); };
  const auto exit = [](TSHPEditor& e) { e.Exit1Click(); };
  const auto open = [](TSHPEditor& e) { e.Open1Click(); };
  const TCase cases[] = {
      {"Save As", {}, TChoice::NewFile, saveAs, false},
      {"Save As cancelled", {}, TChoice::Cancel, saveAs, true},
      {"Exit answered Yes", {true}, TChoice::Cancel, exit, false},
      {"Exit answered No", {false}, TChoice::Cancel, exit, true},
      {"Open answered Yes", {true}, TChoice::OtherSprite, open, false},
      {"Open answered Yes, dialog cancelled", {true}, TChoice::Cancel, open, true},
      {"Open answered No", {false}, TChoice::OtherSprite, open, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = std::make_unique<TEditorWindow>();
    TEditorWindow& w = *window;
    const std::string other = w.WriteFile("other.shp", TwoFrames().Bytes());
    w.Load("tank.shp", TwoFrames());
    TSHPEditor& e = w.Editor;
    e.PutPixel(2, 2, 30);
    const QString copy = WaitForCopyOf(e);
    // A change whose copy is still to come when the command runs.
    e.PutPixel(3, 3, 31);
    w.Platform.ConfirmAnswers = c.confirmAnswers;
    if (c.fileDialog == TChoice::NewFile)
      w.Platform.FileDialogAnswers = {QFile::decodeName(w.Folder.File("saved.shp").c_str())};
    if (c.fileDialog == TChoice::OtherSprite)
      w.Platform.FileDialogAnswers = {QFile::decodeName(other.c_str())};
    c.act(e);
    QApplication::processEvents();
    EXPECT_EQ(e.RecoveryCopyPath(), copy);
    EXPECT_EQ(QFile::exists(copy), c.copyStays);
    if (c.copyStays) {
      EXPECT_EQ(WaitForCopyOf(e), copy);
    } else {
      const std::string key = fs::path(copy.toStdString()).stem().string();
      EXPECT_EQ(NamesIn(Folder()), std::vector<std::string>{key + ".lock"});
    }
    // The window's own end removes whatever is left.
    window.reset();
    EXPECT_TRUE(NamesIn(Folder()).empty());
  }
}

TEST_F(EditorRecoveryTest, TwoWindowsKeepTheirOwnCopies) {
  TEditorWindow one, two;
  one.Load("a.shp", TwoFrames());
  two.Load("b.shp", TwoFrames());
  one.Editor.PutPixel(0, 0, 11);
  two.Editor.PutPixel(0, 0, 22);
  const QString first = WaitForCopyOf(one.Editor);
  const QString second = WaitForCopyOf(two.Editor);
  EXPECT_NE(first, second);
  EXPECT_NE(FileBytes(first), FileBytes(second));
  // Saving one removes its copy alone.
  one.Editor.SaveSHP(QFile::decodeName(one.Folder.File("a.shp").c_str()));
  EXPECT_EQ(one.Editor.RecoveryCopyPath(), first);
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_EQ(FileBytes(second), DocumentBytes(two.Editor));
}

TEST_F(EditorRecoveryTest, ACopyThatCannotBeWrittenLeavesEditingAndSavingAlone) {
  // The state folder cannot be made: a file stands where it would go.
  const std::string blocker = state.WriteText("blocked", "a file");
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(blocker));
  TEditorWindow w;
  w.Load("tank.shp", TwoFrames());
  TSHPEditor& e = w.Editor;
  e.PutPixel(1, 1, 50);
  const auto statusBar = [&] { return e.findChild<QStatusBar*>(); };
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return statusBar() && !statusBar()->currentMessage().isEmpty(); }));
  EXPECT_TRUE(statusBar()->currentMessage().contains(QString::fromStdString(blocker)))
      << statusBar()->currentMessage().toStdString();

  // Told once: further failures add nothing.
  QSignalSpy messages(statusBar(), &QStatusBar::messageChanged);
  e.PutPixel(2, 1, 51);
  QApplication::processEvents();
  e.RecoveryCopyPath();  // waits for the write to be tried
  QApplication::processEvents();
  EXPECT_EQ(messages.count(), 0);

  // Editing, undo and saving go on as ever.
  EXPECT_TRUE(e.Modified);
  e.Undo();
  EXPECT_EQ((*e.Frames[0])[2][1], 6);  // as loaded
  const std::string saved = w.Folder.File("saved.shp");
  e.SaveSHP(QFile::decodeName(saved.c_str()));
  EXPECT_FALSE(e.Modified);
  EXPECT_EQ(TTempDir::Read(saved), DocumentBytes(e));
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty());
  EXPECT_TRUE(w.Platform.Errors.isEmpty());

  // Once a copy can be written again, the message goes.
  fs::remove(blocker);
  e.PutPixel(3, 1, 52);
  WaitForCopyOf(e);
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusBar()->currentMessage().isEmpty(); }));
  EXPECT_TRUE(statusBar()->isHidden());
}

// Others could read the user's pictures in a folder open to them, or plant links there: no copy
// is written into it, and the status bar says why, once.
TEST_F(EditorRecoveryTest, AFolderOpenToOthersGetsNoCopyAndTheStatusBarSaysWhy) {
  fs::create_directories(Folder());
  fs::permissions(Folder(), fs::perms::all);
  TEditorWindow w;
  w.Load("tank.shp", TwoFrames());
  TSHPEditor& e = w.Editor;
  e.PutPixel(1, 1, 50);
  const auto statusBar = [&] { return e.findChild<QStatusBar*>(); };
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return statusBar() && !statusBar()->currentMessage().isEmpty(); }));
  const QString message = statusBar()->currentMessage();
  EXPECT_TRUE(message.contains(QString::fromStdString(Folder().string()))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("other users have access to it (mode 0777)")))
      << message.toStdString();

  QSignalSpy messages(statusBar(), &QStatusBar::messageChanged);
  e.PutPixel(2, 1, 51);
  QApplication::processEvents();
  EXPECT_TRUE(e.RecoveryCopyPath().isEmpty());
  QApplication::processEvents();
  EXPECT_EQ(messages.count(), 0);
  EXPECT_TRUE(NamesIn(Folder()).empty());
}

// A save cut off while it overwrote a file where it is leaves the file's old content in a backup;
// the next start says where it is and which file it belongs to, and deletes nothing.
TEST_F(EditorRecoveryTest, AtStartABackupLeftByACutOffSaveIsReported) {
  TEditorWindow w;
  const std::string sprite = w.WriteFile("tank.shp", TwoFrames().Bytes());
  const fs::path backups = state.Path() / "shp-editor" / "backups";
  std::string backup;
  {
    const std::string saved = InPlaceBackupFolder();
    SetInPlaceBackupFolder(backups.string());
    // Never removed, as by a save that was killed.
    const TInPlaceBackup left(sprite, TTempDir::Read(sprite));
    backup = left.Path();
    SetInPlaceBackupFolder(saved);
  }
  const std::vector<std::string> kept = NamesIn(backups);
  w.Platform.FileDialogAnswers = {QString::fromStdString(sprite)};
  w.Editor.FormCreate();
  ASSERT_EQ(w.Platform.Errors.size(), 1);
  const QString report = w.Platform.Errors[0];
  EXPECT_TRUE(report.contains(QStringLiteral("\"%1\"").arg(QString::fromStdString(sprite))))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("\"%1\"").arg(QString::fromStdString(backup))))
      << report.toStdString();
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_EQ(NamesIn(backups), kept);
  // The designed start goes on.
  EXPECT_EQ(w.Platform.DialogsShown.size(), 1u);
  EXPECT_EQ(w.Editor.FrameWidth, 6);
}

TEST_F(EditorRecoveryTest, AtStartYesRecoversTheWorkInPlaceOfTheFirstDialog) {
  const TRecoverySnapshot kept = Document("/art/tanks/tank.shp", 3);
  const int64_t written = 1718000000000;
  const std::string key = LeaveDeadCopy(kept, written);
  TEditorWindow w;
  w.Platform.AskAnswers = {true};
  TSHPEditor& e = w.Editor;
  e.FormCreate();

  ASSERT_EQ(w.Platform.AskTitles, QStringList{QStringLiteral("Recover unsaved work")});
  EXPECT_TRUE(w.Platform.Asked[0].contains(QStringLiteral("\"/art/tanks/tank.shp\"")));
  const QString when =
      QDateTime::fromMSecsSinceEpoch(written).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_TRUE(w.Platform.Asked[0].contains(when)) << w.Platform.Asked[0].toStdString();
  EXPECT_TRUE(w.Platform.DialogsShown.empty());
  EXPECT_TRUE(w.Platform.Errors.isEmpty());
  EXPECT_FALSE(e.TerminateRequested());

  ASSERT_EQ(e.FrameCount, 2);
  EXPECT_EQ(e.FrameWidth, 5);
  EXPECT_EQ(e.FrameHeight, 3);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(*e.Frames[i], *kept.Frames[i]) << "frame " << i;
  EXPECT_TRUE(e.Modified);
  EXPECT_EQ(e.SaveDialog1.InitialDir, QStringLiteral("/art/tanks/"));
  EXPECT_EQ(e.SaveDialog1.FileName, QStringLiteral("tank.shp"));
  EXPECT_EQ(e.OpenDialog1.InitialDir, QStringLiteral("/art/tanks/"));
  EXPECT_EQ(e.LeftColour, 16);
  EXPECT_EQ(e.RightColour, 0);

  // The copy is this editor's own now, and keeps the work until it is saved.
  const QString own = e.RecoveryCopyPath();
  EXPECT_EQ(FileBytes(own), DocumentBytes(e));
  for (const std::string& name : NamesIn(Folder())) EXPECT_FALSE(name.starts_with(key)) << name;
  const std::string saved = w.Folder.File("tank.shp");
  e.SaveSHP(QFile::decodeName(saved.c_str()));
  e.RecoveryCopyPath();
  EXPECT_FALSE(QFile::exists(own));
}

TEST_F(EditorRecoveryTest, AtStartNoDeletesTheCopyAndStartsAsDesigned) {
  LeaveDeadCopy(Document("/art/tank.shp", 1), 1000);
  TEditorWindow w;
  const std::string sprite = w.WriteFile("chosen.shp", TwoFrames().Bytes());
  w.Platform.AskAnswers = {false};
  w.Platform.FileDialogAnswers = {QString::fromStdString(sprite)};
  w.Editor.FormCreate();
  EXPECT_EQ(w.Platform.Asked.size(), 1);
  ASSERT_EQ(w.Platform.DialogsShown.size(), 1u);
  EXPECT_EQ(w.Editor.FrameWidth, 6);
  EXPECT_FALSE(w.Editor.Modified);
  EXPECT_TRUE(NamesIn(Folder()).empty());
}

TEST_F(EditorRecoveryTest, AtStartSeveralCopiesAreOfferedOneByOneNewestFirst) {
  LeaveDeadCopy(Document("/a.shp", 1), 1000);
  LeaveDeadCopy(Document("/c.shp", 3), 3000);
  LeaveDeadCopy(Document("/b.shp", 2), 2000);
  TEditorWindow w;
  w.Platform.AskAnswers = {false, true};
  w.Editor.FormCreate();
  ASSERT_EQ(w.Platform.Asked.size(), 2);
  EXPECT_TRUE(w.Platform.Asked[0].contains(QStringLiteral("\"/c.shp\"")));
  EXPECT_TRUE(w.Platform.Asked[1].contains(QStringLiteral("\"/b.shp\"")));
  EXPECT_EQ(*w.Editor.Frames[0], *Document("/b.shp", 2).Frames[0]);
  EXPECT_EQ(w.Editor.SaveDialog1.FileName, QStringLiteral("b.shp"));
  // The one not asked about is kept for a later start.
  const auto left = ClaimLeftCopies(Folder().string());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->Info().Original, "/a.shp");
}

TEST_F(EditorRecoveryTest, AtStartADamagedCopyIsReportedAndSetAside) {
  const std::string key = LeaveDeadCopy(Document("/art/tank.shp", 1), 1000);
  const fs::path sprite = Folder() / (key + ".shp");
  std::vector<uint8_t> bytes = TTempDir::Read(sprite.string());
  bytes.back() ^= 0x10;
  std::ofstream(sprite, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  TEditorWindow w;
  const std::string chosen = w.WriteFile("chosen.shp", TwoFrames().Bytes());
  w.Platform.FileDialogAnswers = {QString::fromStdString(chosen)};
  w.Editor.FormCreate();
  EXPECT_TRUE(w.Platform.Asked.isEmpty());
  ASSERT_EQ(w.Platform.Errors.size(), 1);
  EXPECT_TRUE(w.Platform.Errors[0].contains(QString::fromStdString(sprite.string())));
  EXPECT_TRUE(w.Platform.Errors[0].contains(QString::fromStdString(sprite.string() + ".damaged")));
  // Never loaded: the designed start-up goes on with the file the user chooses.
  EXPECT_EQ(w.Platform.DialogsShown.size(), 1u);
  EXPECT_EQ(w.Editor.FrameWidth, 6);
  EXPECT_EQ(NamesIn(Folder()),
            (std::vector<std::string>{key + ".info.damaged", key + ".shp.damaged"}));
}

}  // namespace
