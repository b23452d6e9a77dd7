// The View menu on a real window: remap colours and the pixel grid read back from the painted
// pixels, and the animation preview's frame order and shadow compositing from its picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/PreviewWindow.h"
#include "palette/RemapColours.h"
#include "tests/app/support/EditorWindow.h"
#include "view/AnimationPreview.h"
#include "view/CellGrid.h"

namespace {

void ZoomTo(TSHPEditor& e, int zoom) {
  while (e.Zoom < zoom) e.btnZoomInClick();
  while (e.Zoom > zoom) e.btnZoomOutClick();
}

QImage GridImage(const TSHPEditor& e) {
  return e.cnvPalette->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The centre of the palette grid's cell of index.
QRgb CellCentre(const QImage& grid, int index) {
  const int w = grid.width(), h = grid.height();
  return grid.pixel((index / 32) * w / 8 + w / 16, (index % 32) * h / 32 + h / 64);
}

TColor RedBase() { return RemapColours()[0].Base; }

}  // namespace

TEST(ViewMenu, MenusFollowTheDesignedOnesWithAccessKeysAndStartOff) {
  TEditorWindow w;
  const QList<QAction*> bar = w->MainMenu1->actions();
  const auto at = [&](QMenu* menu) { return bar.indexOf(menu->menuAction()); };
  EXPECT_GT(at(w->Palette1), at(w->Edit1));
  EXPECT_GT(at(w->View1), at(w->Palette1));
  EXPECT_EQ(w->Palette1->title(), QStringLiteral("&Palette"));
  EXPECT_EQ(w->View1->title(), QStringLiteral("&View"));
  EXPECT_EQ(w->Palette1->actions(), QList<QAction*>{w->OpenPaletteFile1});
  EXPECT_EQ(w->OpenPaletteFile1->text(), QStringLiteral("&Open palette file..."));

  const QList<QAction*> view = w->View1->actions();
  ASSERT_EQ(view.size(), 4);
  EXPECT_EQ(view[0], w->RemapColour1->menuAction());
  EXPECT_EQ(view[1], w->PixelGrid1);
  EXPECT_TRUE(view[2]->isSeparator());
  EXPECT_EQ(view[3], w->PreviewAnimation1);
  EXPECT_EQ(w->RemapColour1->title(), QStringLiteral("&Remap colour"));
  EXPECT_EQ(w->PixelGrid1->text(), QStringLiteral("Pixel &grid"));
  EXPECT_EQ(w->PreviewAnimation1->text(), QStringLiteral("&Preview animation..."));

  // Off until used: no remap, no grid, no preview.
  ASSERT_EQ(w->RemapColourActions.size(), RemapColours().size() + 1);
  for (std::size_t i = 0; i < w->RemapColourActions.size(); ++i) {
    QAction* action = w->RemapColourActions[i];
    EXPECT_TRUE(action->text().contains(QLatin1Char('&'))) << action->text().toStdString();
    EXPECT_EQ(action->isChecked(), i == 0);
  }
  EXPECT_EQ(w->RemapColourActions[0]->text(), QStringLiteral("&None"));
  EXPECT_TRUE(w->PixelGrid1->isCheckable());
  EXPECT_FALSE(w->PixelGrid1->isChecked());
  EXPECT_EQ(w->Preview(), nullptr);
}

TEST(ViewMenu, RemapColourShowsARampInTheViewAndTheGridAndChangesNoPixel) {
  TEditorWindow w;
  w.UseDistinctColours();
  // Column x holds index 14 + x: 14 and 15 below the remap range, 16 to 31 in it, 32 above.
  const T_SHP_Canvas frame = MakeCanvas(19, 2, [](int x, int) { return 14 + x; });
  w.ShowFrames({frame});
  w->SetActiveColour(true, 20);
  w->SetActiveColour(false, 40);

  w->RemapColourActions[1]->trigger();
  EXPECT_EQ(w->RemapColour, 1);
  EXPECT_TRUE(w->RemapColourActions[1]->isChecked());
  EXPECT_FALSE(w->RemapColourActions[0]->isChecked());
  const QImage view = w.Grab();
  const QImage grid = GridImage(w.Editor);
  for (int index = 14; index <= 32; ++index) {
    const bool remap = index >= 16 && index <= 31;
    const QRgb want = remap ? w.Rgb(RemapShade(RedBase(), index)) : w.ColourOf(index);
    EXPECT_EQ(view.pixel(index - 14, 1), want) << "view, index " << index;
    EXPECT_EQ(CellCentre(grid, index), want) << "grid, index " << index;
  }
  // The swatches show their indices as the grid does, and so does one bound under the ramp.
  EXPECT_EQ(w->pnlColourLeft->Colour(), RemapShade(RedBase(), 20));
  EXPECT_EQ(w->pnlColourRight->Colour(), TestColour(40));
  w->SetActiveColour(false, 31);
  EXPECT_EQ(w->pnlColourRight->Colour(), RemapShade(RedBase(), 31));
  // Display only: pixels, tables, journal and the unsaved state are untouched.
  EXPECT_EQ(*w->Frames[0], frame);
  EXPECT_EQ(w->Colours[20], TestColour(20));
  EXPECT_FALSE(w->Modified);

  w->RemapColourActions[0]->trigger();
  EXPECT_EQ(w.Grab().pixel(20 - 14, 0), w.ColourOf(20));
  EXPECT_EQ(CellCentre(GridImage(w.Editor), 20), w.ColourOf(20));
  EXPECT_EQ(w->pnlColourLeft->Colour(), TestColour(20));
}

TEST(ViewMenu, PixelGridDrawsLinesBetweenCellsFromZoomFour) {
  TEditorWindow w;
  w.UseDistinctColours();
  const T_SHP_Canvas frame = MakeCanvas(5, 4, [](int x, int y) { return 40 + x + 10 * y; });
  w.ShowFrames({frame});
  const auto expectGrid = [&](int zoom, bool lines) {
    SCOPED_TRACE("zoom " + std::to_string(zoom) + (lines ? ", grid" : ", no grid"));
    ZoomTo(w.Editor, zoom);
    const QImage view = w.Grab();
    int wrong = 0;
    for (int sy = 0; sy < view.height(); ++sy)
      for (int sx = 0; sx < view.width(); ++sx) {
        const QRgb cell = w.ColourOf(frame[sx / zoom][sy / zoom]);
        const bool onLine = lines && ((sx % zoom == 0 && sx > 0) || (sy % zoom == 0 && sy > 0));
        const QRgb want = onLine ? CellGridShade(cell) : cell;
        if (view.pixel(sx, sy) != want && ++wrong <= 3)
          ADD_FAILURE() << "(" << sx << ", " << sy << ")";
      }
  };
  expectGrid(4, false);  // off by default
  w->PixelGrid1->trigger();
  ASSERT_TRUE(w->PixelGrid);
  expectGrid(1, false);
  expectGrid(3, false);
  expectGrid(4, true);
  expectGrid(8, true);
  // A cell repainted on its own after an edit keeps its lines.
  w->PutPixel(2, 1, 99);
  QApplication::processEvents();
  EXPECT_EQ(w.Grab().pixel(2 * 8, 1 * 8 + 3), CellGridShade(w.ColourOf(99)));
  EXPECT_EQ(w.Grab().pixel(2 * 8 + 1, 1 * 8 + 3), w.ColourOf(99));
  w->PixelGrid1->trigger();
  EXPECT_FALSE(w->PixelGrid);
  EXPECT_EQ(w.Grab().pixel(2 * 8, 1 * 8 + 3), w.ColourOf(99));
}

namespace {
// The preview of the window, opened through the menu and paused, so steps come only from Step().
TPreviewWindow& OpenPausedPreview(TEditorWindow& w) {
  w->PreviewAnimation1->trigger();
  TPreviewWindow* preview = w->Preview();
  EXPECT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_TRUE(preview->IsPlaying());
  preview->Pause();
  return *preview;
}

QImage PictureOf(TPreviewWindow& preview) {
  return preview.imgPreview->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}  // namespace

// Two colour frames and their two shadows: the loop plays frame 1 over shadow 3, then frame 2 over
// shadow 4, and each picture shows the ground, the shadow darkening it and the frame on top.
TEST(ViewMenu, PreviewPlaysColourFramesOverTheirShadowsInOrder) {
  TEditorWindow w;
  w.UseDistinctColours();
  const T_SHP_Canvas first =
      MakeCanvas(4, 2, [](int x, int y) { return x == 1 && y == 0 ? 50 : 0; });
  const T_SHP_Canvas second =
      MakeCanvas(4, 2, [](int x, int y) { return x == 2 && y == 1 ? 60 : 0; });
  const T_SHP_Canvas shadow1 = MakeCanvas(4, 2, [](int x, int) { return x <= 1 ? 1 : 0; });
  const T_SHP_Canvas shadow2 = MakeCanvas(4, 2, [](int x, int) { return x >= 2 ? 1 : 0; });
  w.ShowFrames({first, second, shadow1, shadow2});
  TPreviewWindow& preview = OpenPausedPreview(w);
  preview.spnZoom->setValue(3);

  const TScreenPixel ground = TPreviewWindow::kGround;
  const struct {
    int frame, shadow;
    const T_SHP_Canvas *colour, *under;
  } loop[] = {{0, 2, &first, &shadow1}, {1, 3, &second, &shadow2}, {0, 2, &first, &shadow1}};
  for (const auto& step : loop) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    EXPECT_EQ(preview.CurrentStep(), (TAnimationStep{step.frame, step.shadow}));
    EXPECT_EQ(preview.lblFrame->text(),
              QStringLiteral("frame %1 of 4, shadow %2").arg(step.frame + 1).arg(step.shadow + 1));
    const QImage picture = PictureOf(preview);
    ASSERT_EQ(picture.size(), QSize(12, 6));
    for (int sy = 0; sy < 6; ++sy)
      for (int sx = 0; sx < 12; ++sx) {
        const int x = sx / 3, y = sy / 3;
        const uint8_t index = (*step.colour)[x][y];
        const TScreenPixel want = index != 0                 ? 0xFF000000u | w.ColourOf(index)
                                  : (*step.under)[x][y] == 1 ? Darkened(ground)
                                                             : ground;
        EXPECT_EQ(picture.pixel(sx, sy), want) << "(" << sx << ", " << sy << ")";
      }
    preview.Step();
  }
}

TEST(ViewMenu, PreviewPlaysEveryFrameOfASpriteWithoutShadowsAndFollowsEdits) {
  TEditorWindow w;
  w.UseDistinctColours();
  // The last frame holds an index above 1, so the second half is no shadow half.
  w.ShowFrames({MakeCanvas(3, 3, [](int, int) { return 70; }),
                MakeCanvas(3, 3, [](int, int) { return 71; }),
                MakeCanvas(3, 3, [](int, int) { return 1; }),
                MakeCanvas(3, 3, [](int, int) { return 72; })});
  TPreviewWindow& preview = OpenPausedPreview(w);
  preview.spnZoom->setValue(1);
  for (int frame : {0, 1, 2, 3, 0}) {
    EXPECT_EQ(preview.CurrentStep(), (TAnimationStep{frame, -1}));
    preview.Step();
  }
  ASSERT_EQ(preview.CurrentStep().Frame, 1);
  EXPECT_EQ(PictureOf(preview).pixel(1, 1), w.ColourOf(71));

  // An edit in the frame on show, and a remap colour, show in the preview as they are made.
  w->btnNextFrameClick();
  w->PutPixel(1, 1, 20);
  QApplication::processEvents();
  EXPECT_EQ(PictureOf(preview).pixel(1, 1), w.ColourOf(20));
  w->RemapColourActions[1]->trigger();
  EXPECT_EQ(PictureOf(preview).pixel(1, 1), w.Rgb(RemapShade(RedBase(), 20)));

  // Play and pause, from the button as a user does.
  preview.btnPlayPause->click();
  EXPECT_TRUE(preview.IsPlaying());
  EXPECT_EQ(preview.btnPlayPause->text(), QStringLiteral("&Pause"));
  preview.btnPlayPause->click();
  EXPECT_FALSE(preview.IsPlaying());
  EXPECT_EQ(preview.btnPlayPause->text(), QStringLiteral("&Play"));
}

TEST(ViewMenu, PreviewFollowsAnotherFileAndAnEmptyDocument) {
  TEditorWindow w;
  w.UseDistinctColours();
  w.ShowFrames({MakeCanvas(3, 3, [](int, int) { return 5; }),
                MakeCanvas(3, 3, [](int, int) { return 6; }),
                MakeCanvas(3, 3, [](int, int) { return 7; })});
  TPreviewWindow& preview = OpenPausedPreview(w);
  preview.Step();
  preview.Step();
  ASSERT_EQ(preview.CurrentStep().Frame, 2);

  // A file of one frame: the step on show falls back inside it; the picture takes its size.
  TShpFixture sprite(5, 2);
  sprite.AddRaw(0, 0, {{9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}});
  w.Load("one.shp", sprite);
  QApplication::processEvents();
  EXPECT_EQ(preview.CurrentStep(), (TAnimationStep{0, -1}));
  const QImage picture = PictureOf(preview);
  EXPECT_EQ(picture.size(),
            QSize(5 * TPreviewWindow::kDefaultZoom, 2 * TPreviewWindow::kDefaultZoom));
  EXPECT_EQ(picture.pixel(0, 0), w.ColourOf(9));

  w.ShowFrames({});
  preview.Refresh();
  EXPECT_EQ(preview.CurrentStep().Frame, -1);
  EXPECT_EQ(preview.lblFrame->text(), QStringLiteral("no frames"));
  preview.Step();  // nothing to step through
}

// Ctrl+Z typed in the preview's rate box undoes in the editor, as from any control of the window.
TEST(ViewMenu, CtrlZInThePreviewUndoesTheLastChange) {
  TEditorWindow w(3, 3);
  w->PutPixel(1, 1, 9);
  TPreviewWindow& preview = OpenPausedPreview(w);
  preview.activateWindow();
  QApplication::setActiveWindow(&preview);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  preview.spnRate->setFocus();
  QTest::keyClick(preview.spnRate, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.At(1, 1), 0);
  EXPECT_EQ(preview.spnRate->value(), TPreviewWindow::kDefaultRate);
}
