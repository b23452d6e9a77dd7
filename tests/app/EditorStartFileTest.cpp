// `shp-editor FILE`: the file opened at start-up in place of the first dialog, and the designed
// start-up when it cannot be loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/CommandLine.h"
#include "app/EditorApplication.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(CommandLine, TheFirstArgumentThatIsNoOptionIsTheFile) {
  struct TCase {
    std::vector<const char*> Arguments;  // after the program's name
    const char* File;
  };
  // Each row holds the arguments and the name expected. For "--" followed by "-odd.shp" the dashes
  // end the options, so the next argument is taken although it begins with a dash; "-reverse"
  // alone leaves no file.
  const TCase cases[] = {
      {{}, ""},
      {{"sprite.shp"}, "sprite.shp"},
      {{"/data/a b.shp"}, "/data/a b.shp"},
      {{"-reverse", "sprite.shp"}, "sprite.shp"},  // options are not the editor's
      {{"--", "-odd.shp"}, "-odd.shp"},            // unless a name must begin with a dash
      {{"a.shp", "b.shp"}, "a.shp"},
      {{"-reverse"}, ""},
      {{""}, ""},
  };
  for (const TCase& c : cases) {
    // The program's name takes the first place, as in a real argv, so "-reverse" and "sprite.shp"
    // make a count of 3. No null pointer is put at the end, so the function has to go by the
    // count.
    std::vector<const char*> argv = {"shp-editor"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    EXPECT_EQ(StartFileArgument(static_cast<int>(argv.size()), argv.data()),
              QString::fromLatin1(c.File))
        << c.File;
  }
}

class StartFile : public TWindowTest {
 protected:
  // Writes a sprite of two frames on a 5 by 4 canvas, the source of the FrameCount of 2 and
  // FrameWidth of 5 expected below, and returns its full path.
  std::string WriteSprite(const std::string& name) {
    TShpFixture sprite(5, 4);
    sprite.AddRaw(1, 1, {{3, 4}, {5, 6}});
    sprite.AddRaw(0, 0, {{7}});
    return sprite.WriteTo(folder.File(name));
  }
  TTempDir folder;
};

TEST_F(StartFile, OpensInPlaceOfTheFirstDialog) {
  const std::string path = WriteSprite("start.shp");
  // The name must be set before FormCreate, which is where it is used in place of the dialog.
  editor->SetStartFile(QString::fromStdString(path));
  editor->FormCreate();
  EXPECT_TRUE(platform.DialogTitles.isEmpty());
  EXPECT_TRUE(platform.Exceptions.isEmpty()) << platform.Exceptions.join(' ').toStdString();
  EXPECT_FALSE(editor->TerminateRequested());
  EXPECT_EQ(editor->FrameCount, 2);
  EXPECT_EQ(editor->FrameWidth, 5);
  EXPECT_EQ(editor->LeftColour, 16) << "start-up binds the colours after the load as always";
  // The load splits the path: the save dialog gets the bare name, and the folder goes to
  // InitialDir with a slash at its end.
  EXPECT_EQ(editor->SaveDialog1.FileName, QStringLiteral("start.shp"));
  EXPECT_EQ(editor->OpenDialog1.InitialDir, QString::fromStdString(folder.Path().string() + "/"));
}

// A name relative to the folder the editor was started in.
TEST_F(StartFile, ARelativeNameIsTakenFromTheCurrentFolder) {
  WriteSprite("here.shp");
  // The current folder belongs to the whole process. It is put back right after FormCreate, ahead
  // of the checks, so later tests do not start in the temporary folder.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.Path().string())));
  editor->SetStartFile(QStringLiteral("here.shp"));
  editor->FormCreate();
  QDir::setCurrent(before);
  EXPECT_EQ(editor->FrameCount, 2);
  // The relative name has become a full folder, so the save dialog no longer depends on the
  // current one.
  EXPECT_EQ(editor->SaveDialog1.InitialDir, QString::fromStdString(folder.Path().string() + "/"));
}

TEST_F(StartFile, AFileThatCannotBeLoadedIsReportedThenTheFirstDialogShows) {
  const std::string good = WriteSprite("good.shp");
  // Three bytes are too few for a sprite, so this file exists but fails to load, while the missing
  // one is never written.
  const std::string cut = folder.Write("cut.shp", {1, 2, 3});
  const std::string missing = folder.File("missing.shp");
  for (const std::string& bad : {cut, missing}) {
    SCOPED_TRACE(bad);
    // Each bad file gets its own platform and window, so the counts start from zero and the
    // fixture's editor stays unused for the cancelled case at the end.
    TScriptedPlatform scripted;
    TSHPEditor window(scripted);
    scripted.FileDialogAnswers = {QString::fromStdString(good)};
    window.SetStartFile(QString::fromStdString(bad));
    window.FormCreate();
    // Must stop here on failure, since the next check reads the first entry.
    ASSERT_EQ(scripted.Exceptions.size(), 1);
    EXPECT_TRUE(scripted.Exceptions[0].contains(QString::fromStdString(bad)))
        << scripted.Exceptions[0].toStdString();
    EXPECT_EQ(scripted.DialogTitles, QStringList{QStringLiteral("Open SHP file")});
    EXPECT_EQ(window.FrameCount, 2) << "the file chosen in the dialog is loaded";
    EXPECT_EQ(window.SaveDialog1.FileName, QStringLiteral("good.shp"));
  }

  // Cancelling that dialog ends the program as it does without a file.
  editor->SetStartFile(QString::fromStdString(missing));
  // No file answer is queued on the fixture's platform, so its dialog counts as cancelled.
  editor->FormCreate();
  EXPECT_EQ(platform.Errors,
            QStringList{QStringLiteral("This alpha only supports editing existing SHP files")});
  EXPECT_TRUE(editor->TerminateRequested());
}

}  // namespace
