// Images a file holds but the editor cannot decode: said once at the load, and a save over that
// file asks first, No the default answer, so Enter alone never turns them into blank frames.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "tests/app/support/EditorWindow.h"

namespace {

class UndecodedImages : public ::testing::Test {
 protected:
  void SetUp() override { w.ShowActive(); }

  void PressCtrlS() {
    w->txtFrame->setFocus();
    QTest::keyClick(w->focusWidget(), Qt::Key_S, Qt::ControlModifier);
  }

  void SaveAs(const std::string& path) {
    w.Platform.FileDialogAnswers = {QString::fromStdString(path)};
    w->SaveAs1->trigger();
  }

  // The older layout: a 0 x 0 canvas, so none of its two images decodes.
  static TShpFixture OlderLayout() {
    TShpFixture older(0, 0);
    older.AddRaw(0, 0, {{1, 2}, {3, 4}});
    older.AddRunLengthPixels(1, 0, {{5}});
    return older;
  }

  TEditorWindow w;
};

TEST_F(UndecodedImages, ALoadSaysHowManyOnce) {
  TShpFixture sound(4, 3);
  sound.AddRaw(0, 0, {{5, 6}});
  sound.Add({.CX = 0, .CY = 0});  // a frame without content is no loss
  TShpFixture one(0, 0);
  one.AddRaw(0, 0, {{7}});
  TShpFixture cut(4, 3);
  cut.AddRaw(0, 0, {{5, 6}});
  cut.AddRaw(1, 1, {{7, 8, 9}});
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    QString Warning;  // empty: none
  } cases[] = {
      {"sound.shp", sound.Bytes(), {}},
      {"one.shp", one.Bytes(),
       "The image in \"%1\" cannot be decoded; it shows as a blank frame.\nSaving the sprite "
       "replaces it with a blank frame."},
      {"old.shp", OlderLayout().Bytes(),
       "2 of the 2 images in \"%1\" cannot be decoded; they show as blank frames.\nSaving the "
       "sprite replaces them with blank frames."},
      {"cut.shp", cut.BytesCutAt(cut.DataOffsetOf(1) + 1),
       "1 of the 2 images in \"%1\" cannot be decoded; it shows as a blank frame.\nSaving the "
       "sprite replaces it with a blank frame."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    w.Platform.Warnings.clear();
    const QString path = QString::fromStdString(w.Folder.Write(c.Name, c.Bytes));
    w->LoadSHP(path);
    if (c.Warning.isEmpty()) {
      EXPECT_TRUE(w.Platform.Warnings.isEmpty()) << w.Platform.Warnings.join('\n').toStdString();
      continue;
    }
    ASSERT_EQ(w.Platform.Warnings.size(), 1);
    EXPECT_EQ(w.Platform.Warnings[0], c.Warning.arg(path));
  }
}

TEST_F(UndecodedImages, SavingOverTheFileAsksAndNoKeepsIt) {
  const std::string old = w.WriteFile("old.shp", OlderLayout().Bytes());
  const std::vector<uint8_t> before = TTempDir::Read(old);
  w.Load(old);
  w->Modified = true;

  // Ctrl+S and Save As onto the same file both ask; No (the default answer) writes nothing.
  PressCtrlS();
  SaveAs(old);
  ASSERT_EQ(w.Platform.WarningQuestions.size(), 2);
  EXPECT_TRUE(w.Platform.WarningQuestions[0].startsWith(
      QStringLiteral("Replace undecoded images: \"%1\" holds 2 images the editor cannot decode")
          .arg(QString::fromStdString(old))))
      << w.Platform.WarningQuestions[0].toStdString();
  EXPECT_EQ(TTempDir::Read(old), before);
  EXPECT_TRUE(w->Modified);
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty());

  // Another file takes the document without a question, and so does that file afterwards.
  const std::string other = w.Folder.File("other.shp");
  SaveAs(other);
  w->Modified = true;
  PressCtrlS();
  EXPECT_EQ(w.Platform.WarningQuestions.size(), 2);
  EXPECT_FALSE(w->Modified);

  // Back onto the first file: asked again; Yes writes the blank frames, and then it is done.
  w.Platform.WarningAnswers = {true};
  SaveAs(old);
  EXPECT_EQ(w.Platform.WarningQuestions.size(), 3);
  EXPECT_EQ(TTempDir::Read(old), TTempDir::Read(other));
  PressCtrlS();
  EXPECT_EQ(w.Platform.WarningQuestions.size(), 3);
}

}  // namespace
