// The frame view on a real window: what it paints, the zoom and frame steps with their read-outs
// and buttons, and the emptying of the undo journal.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "tests/app/support/EditorWindow.h"
#include "tests/palette/PaletteFixtures.h"

namespace {

// Index of pixel (x, y) in the test frames: varied enough that a pixel taken from a wrong column
// or row, or a cell drawn at a wrong place, shows a wrong colour.
int PatternIndex(int x, int y) { return (x * 37 + y * 11 + 2) % 256; }

// Checks every screen pixel of the view against the colour its frame pixel should show.
void ExpectViewShows(const TEditorWindow& w, const T_SHP_Canvas& frame, int zoom,
                     const std::function<QRgb(int x, int y)>& expected) {
  const QImage view = w.Grab();
  ASSERT_EQ(view.width(), frame.Width() * zoom);
  ASSERT_EQ(view.height(), frame.Height() * zoom);
  int wrong = 0;
  for (int sy = 0; sy < view.height(); ++sy)
    for (int sx = 0; sx < view.width(); ++sx)
      if (view.pixel(sx, sy) != expected(sx / zoom, sy / zoom) && ++wrong <= 5)
        ADD_FAILURE() << "zoom " << zoom << ": screen pixel (" << sx << ", " << sy << ")";
  EXPECT_EQ(wrong, 0);
}

void ZoomTo(TSHPEditor& e, int zoom) {
  while (e.Zoom < zoom) e.btnZoomInClick();
  while (e.Zoom > zoom) e.btnZoomOutClick();
}

TEST(FrameView, EveryCellShowsTheColourOfItsIndexAtZoomOneAndEight) {
  TEditorWindow w;
  w.UseDistinctColours();
  const T_SHP_Canvas frame = MakeCanvas(7, 5, PatternIndex);
  w.ShowFrames({frame});
  for (int zoom : {1, 8}) {
    ZoomTo(w.Editor, zoom);
    ExpectViewShows(w, frame, zoom, [&](int x, int y) { return w.ColourOf(frame[x][y]); });
  }
}

TEST(FrameView, ShadowFrameShowsThePairedFramesGreyThroughTransparentPixels) {
  TEditorWindow w;
  w.UseDistinctColours();
  const T_SHP_Canvas body = MakeCanvas(6, 4, PatternIndex);
  const T_SHP_Canvas other = MakeCanvas(6, 4, [](int, int) { return 200; });
  const T_SHP_Canvas shadow = MakeCanvas(6, 4, [](int x, int y) { return (x + y) % 2; });
  // Frame 3 holds only 0 and 1 too, but one pixel above 1 keeps it an ordinary frame.
  T_SHP_Canvas notShadow = shadow;
  notShadow[5][3] = 9;
  w.ShowFrames({body, other, shadow, notShadow}, 2);
  ASSERT_TRUE(w->ShadowMode);
  ASSERT_EQ(w->PairedFrame, 0);
  for (int zoom : {1, 8}) {
    ZoomTo(w.Editor, zoom);
    ExpectViewShows(w, shadow, zoom, [&](int x, int y) {
      return shadow[x][y] == 0 ? w.GreyOf(body[x][y]) : w.ColourOf(1);
    });
  }
  w->btnNextFrameClick();
  ASSERT_FALSE(w->ShadowMode);
  ExpectViewShows(w, notShadow, w->Zoom, [&](int x, int y) { return w.ColourOf(notShadow[x][y]); });
}

TEST(FrameView, PaintsOnlyTheCellsThatMeetTheClip) {
  TEditorWindow w;
  w.UseDistinctColours();
  const T_SHP_Canvas frame = MakeCanvas(6, 6, PatternIndex);
  w.ShowFrames({frame});
  ZoomTo(w.Editor, 4);

  // Columns and rows 2 to 4 are drawn; with the painter clipped as the window system clips, only
  // cells 2 and 3 of each show, and nothing outside the clip is touched.
  const QRgb untouched = qRgb(1, 2, 3);
  QImage target(24, 24, QImage::Format_RGB32);
  target.fill(untouched);
  {
    QPainter painter(&target);
    const QRect clip(QPoint(8, 8), QPoint(15, 15));
    painter.setClipRect(clip);
    w->imgEditPaint(painter, clip);
  }
  for (int sy = 0; sy < 24; ++sy)
    for (int sx = 0; sx < 24; ++sx) {
      const bool inClip = sx >= 8 && sx < 16 && sy >= 8 && sy < 16;
      const QRgb want = inClip ? w.ColourOf(frame[sx / 4][sy / 4]) : untouched;
      ASSERT_EQ(target.pixel(sx, sy), want) << "screen pixel (" << sx << ", " << sy << ")";
    }
}

TEST(FrameView, ZoomStepsKeepButtonsReadOutAndViewSizeInStep) {
  TEditorWindow w;
  w.ShowFrames({MakeCanvas(40, 30, PatternIndex)});
  TSHPEditor& e = w.Editor;
  for (int zoom = 2; zoom <= 8; ++zoom) {
    e.btnZoomInClick();
    SCOPED_TRACE(zoom);
    EXPECT_EQ(e.Zoom, zoom);
    EXPECT_EQ(e.txtZoom->text(), QStringLiteral(" %1:1").arg(zoom));
    EXPECT_EQ(e.btnZoomIn->isEnabled(), zoom < 8);
    EXPECT_TRUE(e.btnZoomOut->isEnabled());
    EXPECT_EQ(e.imgEdit->size(), QSize(40 * zoom, 30 * zoom));
  }
  for (int zoom = 7; zoom >= 1; --zoom) {
    e.btnZoomOutClick();
    SCOPED_TRACE(zoom);
    EXPECT_EQ(e.Zoom, zoom);
    EXPECT_EQ(e.txtZoom->text(), QStringLiteral(" %1:1").arg(zoom));
    EXPECT_TRUE(e.btnZoomIn->isEnabled());
    EXPECT_EQ(e.btnZoomOut->isEnabled(), zoom > 1);
    EXPECT_EQ(e.imgEdit->size(), QSize(40 * zoom, 30 * zoom));
  }
}

TEST(FrameView, FrameStepsEnableExactlyTheButtonsThatLeadSomewhere) {
  TEditorWindow w;
  w.UseDistinctColours();
  // Every frame differs in its first pixel; none is a shadow frame.
  std::vector<T_SHP_Canvas> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(MakeCanvas(4, 3, [i](int, int) { return 10 + i; }));
  w.ShowFrames(frames);
  TSHPEditor& e = w.Editor;

  struct Step {
    bool next;
    int frame;
    const char* readOut;
    bool prevEnabled, nextEnabled;
  };
  const Step steps[] = {
      {true, 1, " 2/3", true, true},   {true, 2, " 3/3", true, false},
      {false, 1, " 2/3", true, true},  {false, 0, " 1/3", false, true},
      {false, 0, " 1/3", false, true},  // the load's own refresh at the first frame
  };
  for (const Step& step : steps) {
    if (step.next)
      QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);
    else
      e.btnPrevFrameClick();
    SCOPED_TRACE(step.readOut);
    EXPECT_EQ(e.CurrentFrame, step.frame);
    EXPECT_EQ(e.txtFrame->text(), QString::fromLatin1(step.readOut));
    EXPECT_EQ(e.btnPrevFrame->isEnabled(), step.prevEnabled);
    EXPECT_EQ(e.btnNextFrame->isEnabled(), step.nextEnabled);
    EXPECT_EQ(e.ActiveCanvas, e.Frames[step.frame].get());
    EXPECT_EQ(w.Grab().pixel(0, 0), w.ColourOf(10 + step.frame));
  }
}

TEST(FrameView, SingleFrameDisablesBothFrameButtons) {
  TEditorWindow w;
  w.ShowFrames({MakeCanvas(2, 2, PatternIndex)});
  w->btnPrevFrameClick();
  EXPECT_EQ(w->txtFrame->text(), QStringLiteral(" 1/1"));
  EXPECT_FALSE(w->btnPrevFrame->isEnabled());
  EXPECT_FALSE(w->btnNextFrame->isEnabled());
}

TEST(FrameView, WithoutADocumentTheStepsChangeOnlyTheirReadOuts) {
  TEditorWindow w;
  w.Show();
  TSHPEditor& e = w.Editor;
  // The designed texts stand until the first step.
  EXPECT_EQ(e.txtZoom->text(), QStringLiteral("1:1"));
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral("1/1"));
  const QSize designed = e.imgEdit->size();

  QTest::mouseClick(e.btnNextFrame, Qt::LeftButton);
  EXPECT_EQ(e.CurrentFrame, -1);
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 0/0"));
  EXPECT_FALSE(e.btnPrevFrame->isEnabled());
  EXPECT_FALSE(e.btnNextFrame->isEnabled());
  EXPECT_FALSE(e.ShadowMode);
  EXPECT_FALSE(e.cnvPalette->isHidden());

  QTest::mouseClick(e.btnZoomIn, Qt::LeftButton);
  EXPECT_EQ(e.Zoom, 2);
  EXPECT_EQ(e.txtZoom->text(), QStringLiteral(" 2:1"));
  EXPECT_EQ(e.imgEdit->size(), designed);
  EXPECT_EQ(e.ActiveCanvas, nullptr);
}

TEST(FrameView, PaintsNothingWithoutFrames) {
  TEditorWindow w;
  w.Show();
  const QRgb untouched = qRgb(1, 2, 3);
  QImage target(16, 16, QImage::Format_RGB32);
  target.fill(untouched);
  {
    QPainter painter(&target);
    w->imgEditPaint(painter, target.rect());
  }
  EXPECT_EQ(target.pixel(0, 0), untouched);
  EXPECT_EQ(target.pixel(15, 15), untouched);
}

TEST(FrameView, EveryRefreshEmptiesTheJournalButOnlyWithFrames) {
  const TUndoEntry entry{1, 1, 0, 5, 1};
  TEditorWindow empty;
  empty.Show();
  empty->UndoList = {entry};
  empty->btnZoomInClick();
  EXPECT_EQ(empty->UndoList.size(), 1u) << "a refresh without frames clears nothing";

  TEditorWindow w;
  w.ShowFrames({MakeCanvas(3, 3, PatternIndex), MakeCanvas(3, 3, PatternIndex)});
  const std::vector<std::function<void(TSHPEditor&)>> steps = {
      [](TSHPEditor& e) { e.btnZoomInClick(); }, [](TSHPEditor& e) { e.btnZoomOutClick(); },
      [](TSHPEditor& e) { e.btnNextFrameClick(); }, [](TSHPEditor& e) { e.btnPrevFrameClick(); }};
  uint8_t colour = 200;
  for (const auto& step : steps) {
    w->PutPixel(0, 0, ++colour);
    w->PutPixel(1, 1, colour);
    ASSERT_EQ(w->UndoList.size(), 2u);
    step(w.Editor);
    EXPECT_TRUE(w->UndoList.empty());
  }
}

TEST(FrameView, RefreshRepaintsBeforeItReturns) {
  TEditorWindow w;
  w.UseDistinctColours();
  w.ShowFrames({MakeCanvas(5, 5, PatternIndex)});
  int paints = 0;
  QSize paintedAt;
  const auto paint = w->imgEdit->OnPaint;
  w->imgEdit->OnPaint = [&](QPainter& painter, const QRect& clip) {
    ++paints;
    paintedAt = w->imgEdit->size();
    paint(painter, clip);
  };
  w->btnZoomInClick();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(paintedAt, QSize(10, 10));
}

// Choosing another palette shows on the frame view in the new colours, in a shadow frame's grey
// backdrop too, and keeps the undo journal: it is not a refresh of the view.
TEST(FrameView, AnotherPaletteShowsInTheViewAndKeepsTheJournal) {
  TEditorWindow w;
  const T_SHP_Canvas picture = MakeCanvas(4, 3, PatternIndex);
  const T_SHP_Canvas shadow = MakeCanvas(4, 3, [](int x, int) { return x % 2; });
  w.ShowFrames({picture, shadow}, 1);
  ASSERT_TRUE(w->ShadowMode);
  w->UndoList.push_back(TUndoEntry{1, 1, 1, 0, 0});
  const std::string bundle = WriteBundle(w.Folder, "bundle.pal", 2);

  w->LoadBundlePalette(QString::fromStdString(bundle), 1);
  const QImage screen = w.Grab();
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) {
      const TColor expected = shadow[x][y] == 1 ? BundleColour(1, 1) : BundleGrey(1, picture[x][y]);
      EXPECT_EQ(screen.pixel(x, y), TEditorWindow::Rgb(expected)) << x << "," << y;
    }
  EXPECT_EQ(w->UndoList.size(), 1u);
}

}  // namespace
