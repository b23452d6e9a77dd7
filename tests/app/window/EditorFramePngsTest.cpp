// Frames from and to PNG files through the Sprite menu: imports land after the current frame in
// the order chosen, in the palette in use; a refused import changes nothing; an export writes
// what shp-tool export writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "png/PngFrames.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/FrameLetters.h"
#include "tests/support/PngFiles.h"

namespace {

using frame_letters::FrameOf;
using frame_letters::LettersOf;
using frame_letters::SpriteOf;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

class FramePngs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Colours[i] is RGB(i, 255 - i, 37): neighbouring indices have neighbouring colours.
    for (int i = 0; i < kPaletteSize; ++i)
      w->Colours[i] = RGBColour(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 37);
    w.Load("sprite.shp", SpriteOf("ABC"));
  }

  // A truecolour PNG of the sprite's size whose pixels have exactly the colours of `indices`.
  std::string TruecolourPng(const std::string& name, const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> row;
    for (uint8_t i : indices) {
      row.push_back(i);
      row.push_back(static_cast<uint8_t>(255 - i));
      row.push_back(37);
    }
    const std::string file = w.Folder.File(name);
    EXPECT_TRUE(WritePng(file, static_cast<int>(indices.size()), PNG_COLOR_TYPE_RGB, 8, {row}));
    return file;
  }

  std::string IndexedPng(const std::string& name, const std::vector<uint8_t>& indices) {
    const std::string file = w.Folder.File(name);
    EXPECT_TRUE(
        WritePng(file, static_cast<int>(indices.size()), PNG_COLOR_TYPE_PALETTE, 8, {indices}));
    return file;
  }

  void Import(const std::vector<std::string>& files) {
    QStringList chosen;
    for (const std::string& file : files) chosen << QString::fromStdString(file);
    w.Platform.MultiFileDialogAnswers = {chosen};
    w->ImportFrames1->trigger();
  }

  TEditorWindow w;
};

TEST_F(FramePngs, ImportedFramesFollowTheCurrentOneInTheOrderChosen) {
  TSHPEditor& e = w.Editor;
  QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);  // frame B
  // 'Z' through the palette's own colours; 'Y' as indices.
  const std::string z = TruecolourPng("z.png", {'Z', 0, 0, 0});
  const std::string y = IndexedPng("y.png", {'Y', 0, 0, 0});
  Import({z, y});
  EXPECT_EQ(w.Platform.DialogTitles, QStringList{QStringLiteral("Import frames from PNG")});
  EXPECT_TRUE(w.Platform.DialogsShown.back().MultiSelect);
  EXPECT_EQ(LettersOf(e.Frames), "ABZYC");
  EXPECT_EQ(e.CurrentFrame, 2) << "the first imported frame is shown";
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 3/5"));
  EXPECT_TRUE(e.Modified);
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty()) << w.Platform.Exceptions.join(' ').toStdString();
}

// On a sprite in shadow pairs an image becomes a colour frame with a blank shadow, also when a
// shadow frame is current: the image must not land among the shadows.
TEST_F(FramePngs, ImportsOnAPairedSpriteKeepItPaired) {
  TSHPEditor& e = w.Editor;
  w.Load("paired.shp", SpriteOf("ABab"));
  QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);
  QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);  // frame 3, the shadow of A
  ASSERT_TRUE(e.ShadowMode);
  Import({IndexedPng("x.png", {'X', 0, 0, 0})});
  EXPECT_EQ(LettersOf(e.Frames), "AXBa.b");
  EXPECT_EQ(e.CurrentFrame, 1) << "the imported colour frame is shown";
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 2/6"));
  EXPECT_FALSE(e.ShadowMode);
  EXPECT_TRUE(w.Platform.Exceptions.isEmpty()) << w.Platform.Exceptions.join(' ').toStdString();
}

// The palette in use decides a truecolour image's indices: the shadow and remap indices only for
// their exact colours, transparency to index 0.
TEST_F(FramePngs, TruecolourImportsTakeTheNearestColoursOfThePaletteInUse) {
  TSHPEditor& e = w.Editor;
  const std::string file = w.Folder.File("colours.png");
  // Exactly remap 17; next to shadow (1) and remap (20) but not them; fully transparent.
  ASSERT_TRUE(WritePng(file, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                       {{17, 238, 37, 255, 1, 253, 37, 255, 20, 236, 37, 255, 9, 9, 9, 0}}));
  Import({file});
  ASSERT_EQ(e.FrameCount, 4);
  const T_SHP_Canvas& frame = *e.Frames[1];
  EXPECT_EQ(frame[0][0], 17);
  EXPECT_EQ(frame[1][0], 2) << "1 is the shadow index: the nearest ordinary index is 2";
  EXPECT_EQ(frame[2][0], 15) << "20 is a remap index: the nearest ordinary index is 15";
  EXPECT_EQ(frame[3][0], 0);
}

TEST_F(FramePngs, ARefusedImportLeavesTheDocumentAsItWas) {
  TSHPEditor& e = w.Editor;
  QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);
  const std::string good = IndexedPng("good.png", {'G', 0, 0, 0});
  const std::string wide = IndexedPng("wide.png", {'W', 0, 0, 0, 0});
  const std::string text = w.Folder.Write("text.png", {'n', 'o', 't'});
  const std::string missing = w.Folder.File("missing.png");
  const std::pair<std::string, std::string> cases[] = {
      {wide, Quoted(wide) + " is 5 x 1 pixels, but the sprite's frames are 4 x 1 pixels."},
      {text, Quoted(text) + " is not a PNG image."},
      {missing, "Cannot open " + Quoted(missing)},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    w.Platform.Exceptions.clear();
    Import({good, file});
    ASSERT_EQ(w.Platform.Exceptions.size(), 1);
    EXPECT_NE(w.Platform.Exceptions[0].toStdString().find(message), std::string::npos)
        << w.Platform.Exceptions[0].toStdString();
    EXPECT_EQ(LettersOf(e.Frames), "ABC");
    EXPECT_EQ(e.CurrentFrame, 1);
    EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 2/3"));
    EXPECT_FALSE(e.Modified);
  }
  // Cancelling the dialog changes nothing either.
  w.Platform.MultiFileDialogAnswers.clear();
  e.ImportFrames1->trigger();
  EXPECT_EQ(LettersOf(e.Frames), "ABC");
}

// Every frame as shp-tool export writes it, coloured by the palette in use; an earlier export in
// the folder is replaced only when the user says so.
TEST_F(FramePngs, ExportWritesEveryFrameInThePaletteInUse) {
  TSHPEditor& e = w.Editor;
  const std::string folder = w.Folder.File("frames");
  w.Platform.FileDialogAnswers = {QString::fromStdString(folder)};
  e.ExportFrames1->trigger();
  EXPECT_TRUE(w.Platform.DialogsShown.back().FolderOnly);
  EXPECT_TRUE(w.Platform.Confirmations.isEmpty());
  for (int i = 0; i < 3; ++i) {
    const TPngImage png = ReadPng(folder + "/" + FramePngName(i));
    EXPECT_EQ(CanvasOfPng(png), FrameOf("ABC"[i])) << i;
    ASSERT_EQ(png.Palette.size(), 256u);
    EXPECT_EQ(RGBColour(png.Palette[200].red, png.Palette[200].green, png.Palette[200].blue),
              e.Colours[200]);
  }
  EXPECT_FALSE(e.Modified);

  // Again into the same folder, with frame A changed: No keeps the earlier images.
  (*e.Frames[0])[0][0] = 'Q';
  w.Platform.FileDialogAnswers = {QString::fromStdString(folder)};
  w.Platform.ConfirmAnswers = {false};
  e.ExportFrames1->trigger();
  ASSERT_EQ(w.Platform.Confirmations.size(), 1);
  EXPECT_NE(w.Platform.Confirmations[0].indexOf(QStringLiteral("already holds frame images")), -1);
  EXPECT_EQ(CanvasOfPng(ReadPng(folder + "/frame_0000.png")), FrameOf('A'));
  w.Platform.FileDialogAnswers = {QString::fromStdString(folder)};
  w.Platform.ConfirmAnswers = {true};
  e.ExportFrames1->trigger();
  EXPECT_EQ(CanvasOfPng(ReadPng(folder + "/frame_0000.png")), FrameOf('Q'));
}

}  // namespace
