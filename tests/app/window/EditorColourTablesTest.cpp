/*
 * Checks how an editor window fills its colour and grey tables, and that the screen follows them.
 * Palettes come either from the built-in fallback or from a bundle file written to a temporary
 * folder, and the results are read back from the tables, the swatches and grabbed pixels. Tests
 * that count paints first show the window and drain pending events, so that the counts belong to
 * the load under test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "palette/ColourTables.h"
#include "shp/Errors.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/palette/PaletteFixtures.h"

namespace {
class ColourTablesWindow : public ::testing::Test {
 protected:
  void ShowWindow() {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // A fixed size makes the pixel probed in the grid predictable: 320 pixels of height give cells
    // 10 pixels high.
    editor.cnvPalette->setGeometry(4, 4, 80, 320);
    QCoreApplication::processEvents();
  }
  TTempDir dir;
  // Must stay above the editor, which is constructed from it and is destroyed first.
  TScriptedPlatform platform;
  TSHPEditor editor{platform};
};
}  // namespace

TEST_F(ColourTablesWindow, TablesStartBlackAndFallbackIsTheSameForEveryWindow) {
  for (int i = 0; i < 256; ++i) ASSERT_EQ(editor.Colours[i] | editor.Greys[i], 0u) << i;
  TSHPEditor second(platform);
  editor.RandomPalette();
  second.RandomPalette();
  EXPECT_EQ(editor.Colours[0], RGBColour(0, 8, 220));
  // Each expected grey is the mean of its colour's components: (0 + 8 + 220) / 3 = 76.
  EXPECT_EQ(editor.Greys[0], RGBColour(76, 76, 76));
  EXPECT_EQ(editor.Colours[1], RGBColour(51, 69, 171));
  EXPECT_EQ(editor.Greys[1], RGBColour(97, 97, 97));
  EXPECT_EQ(editor.Colours[255], RGBColour(228, 121, 35));
  EXPECT_EQ(editor.Greys[255], RGBColour(128, 128, 128));
  EXPECT_EQ(second.Colours, editor.Colours);
  EXPECT_EQ(second.Greys, editor.Greys);
}

// The swatches show the new palette's colours at once too: kept from the old one, a swatch would
// show a colour that its index no longer has.
TEST_F(ColourTablesWindow, BundlePaletteRepaintsGridViewAndSwatchesAtOnce) {
  ShowWindow();
  const std::string bundle = WriteBundle(dir, "bundle.dat", 2);
  editor.LoadBundlePalette(QString::fromStdString(bundle), 0);
  editor.SetActiveColour(true, 5);
  editor.SetActiveColour(false, 40);
  QCoreApplication::processEvents();

  TPaintRecorder gridPaints(editor.cnvPalette), viewPaints(editor.imgEdit);
  editor.LoadBundlePalette(QString::fromStdString(bundle), 1);
  // No events are processed between the load and these checks, so a repaint that was merely queued
  // would leave the counts at 0.
  EXPECT_GE(gridPaints.Paints, 1);
  EXPECT_GE(viewPaints.Paints, 1);
  EXPECT_TRUE(HoldsBundlePalette(editor, 1));
  EXPECT_EQ(editor.pnlColourLeft->Colour(), BundleColour(1, 5));
  EXPECT_EQ(editor.pnlColourRight->Colour(), BundleColour(1, 40));
  const QImage grid = editor.cnvPalette->grab().toImage();
  // y 55 falls in row 5 of column 0, which shows index 5 because indices run down a column.
  EXPECT_EQ(grid.pixel(5, 55), TEditorWindow::Rgb(BundleColour(1, 5)));  // column 0, row 5
}

TEST_F(ColourTablesWindow, FailedReadKeepsTablesAndScreen) {
  ShowWindow();
  const std::string bundle = WriteBundle(dir, "bundle.dat", 2);
  editor.LoadBundlePalette(QString::fromStdString(bundle), 1);
  QCoreApplication::processEvents();

  // The bundle holds two palettes, so positions 0 and 1 exist; the others lie just below, just
  // past and far past that range.
  const std::pair<std::string, int32_t> failures[] = {
      {dir.File("missing.dat"), 0}, {bundle, -1}, {bundle, 2}, {bundle, 5592406}};
  for (const auto& [file, position] : failures) {
    SCOPED_TRACE(file + " at " + std::to_string(position));
    // Fresh recorders in each round start the counts at 0.
    TPaintRecorder gridPaints(editor.cnvPalette), viewPaints(editor.imgEdit);
    try {
      editor.LoadBundlePalette(QString::fromStdString(file), position);
      ADD_FAILURE() << "no error raised";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_TRUE(HoldsBundlePalette(editor, 1));
    EXPECT_EQ(gridPaints.Paints, 0);
    EXPECT_EQ(viewPaints.Paints, 0);
  }
}

TEST(ColourTablesOnADocument, BackdropGreyIsTheGreyOfThePairedFramesIndex) {
  TEditorWindow w;
  TSHPEditor& editor = w.Editor;
  // A grey equal to its index lets the result reveal which index was looked up.
  for (int i = 0; i < 256; ++i) editor.Greys[i] = RGBColour(i, i, i);
  T_SHP_Canvas paired(3, 2);
  paired[2][1] = 77;
  T_SHP_Canvas current(3, 2);
  // Differs from the paired frame's 77, so reading the current frame would give grey 5 instead.
  current[2][1] = 5;
  // Frame 3 of 4 is paired with frame 1.
  w.ShowFrames({T_SHP_Canvas(3, 2), paired, T_SHP_Canvas(3, 2), current}, 3);
  ASSERT_EQ(editor.PairedFrame, 1);
  EXPECT_EQ(editor.BackdropGrey(2, 1), RGBColour(77, 77, 77));
  EXPECT_EQ(editor.BackdropGrey(0, 0), RGBColour(0, 0, 0));
}
