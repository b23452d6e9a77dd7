// Loading a sprite into the document and the shadow-frame decision, on a real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include "shp/Errors.h"
#include "tests/app/support/EditorWindow.h"

namespace {

TPixelRows Rows(int width, int height, uint8_t index) {
  return TPixelRows(static_cast<std::size_t>(height), std::vector<uint8_t>(width, index));
}

TEST(LoadSHP, ReadsEveryFrameAndLeavesInvalidOnesBlank) {
  TEditorWindow w;
  w.Show();
  w.UseDistinctColours();
  TShpFixture sprite(5, 4);
  sprite.AddRaw(1, 1, {{2, 3, 4}, {5, 6, 7}});
  sprite.AddRunLengthPixels(0, 2, {{0, 9, 9, 0, 8}, {7, 0, 0, 0, 6}});
  sprite.Add({.X = 0, .Y = 0, .CX = 0, .CY = 3});  // no box: not valid
  sprite.AddRaw(4, 0, {{1, 1}});                   // reaches past the canvas: not valid
  const std::string path = w.Load("sprite.shp", sprite);

  TSHPEditor& e = w.Editor;
  EXPECT_EQ(e.FrameCount, 4);
  EXPECT_EQ(e.FrameWidth, 5);
  EXPECT_EQ(e.FrameHeight, 4);
  ASSERT_EQ(e.Frames.size(), 4u);
  EXPECT_EQ(*e.Frames[0], CanvasWithBox(5, 4, 1, 1, {{2, 3, 4}, {5, 6, 7}}))
      << CanvasText(*e.Frames[0]);
  EXPECT_EQ(*e.Frames[1], CanvasWithBox(5, 4, 0, 2, {{0, 9, 9, 0, 8}, {7, 0, 0, 0, 6}}))
      << CanvasText(*e.Frames[1]);
  EXPECT_EQ(*e.Frames[2], T_SHP_Canvas(5, 4));
  EXPECT_EQ(*e.Frames[3], T_SHP_Canvas(5, 4));

  EXPECT_EQ(e.CurrentFrame, 0);
  EXPECT_EQ(e.ActiveCanvas, e.Frames[0].get());
  EXPECT_FALSE(e.Modified);
  EXPECT_EQ(e.imgEdit->size(), QSize(5, 4));
  EXPECT_EQ(w.Grab().pixel(2, 1), w.ColourOf(3));
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 1/4"));
  EXPECT_FALSE(e.btnPrevFrame->isEnabled());
  EXPECT_TRUE(e.btnNextFrame->isEnabled());
}

TEST(LoadSHP, PointsBothDialogsAtTheLoadedFile) {
  TEditorWindow w;
  w.Show();
  TShpFixture sprite(2, 2);
  sprite.AddRaw(0, 0, {{1}});
  // A name with a blank and a character outside ASCII must come back as it went in.
  const std::string path = w.Load("unit \xC3\xA9t\xC3\xA9.shp", sprite);
  const QString folder = QString::fromStdString(w.Folder.Path().string()) + QLatin1Char('/');
  EXPECT_EQ(w->OpenDialog1.InitialDir, folder);
  EXPECT_EQ(w->SaveDialog1.InitialDir, folder);
  EXPECT_EQ(w->SaveDialog1.FileName, QString::fromUtf8("unit \xC3\xA9t\xC3\xA9.shp"));
  EXPECT_EQ(w->FrameCount, 1);
}

// The frames of a sprite in which every frame holds only indices 0 and 1, apart from those listed.
TShpFixture ShadowSprite(int count, std::initializer_list<int> framesWithColour = {}) {
  TShpFixture sprite(3, 2);
  for (int i = 0; i < count; ++i) {
    const bool colour =
        std::find(framesWithColour.begin(), framesWithColour.end(), i) != framesWithColour.end();
    sprite.AddRaw(0, 0, {{1, 0, 1}, {0, 1, static_cast<uint8_t>(colour ? 5 : 0)}});
  }
  return sprite;
}

TEST(ShadowFrames, OnlyFramesOfTheSecondHalfHoldingNothingButZeroAndOne) {
  struct Case {
    const char* name;
    TShpFixture sprite;
    std::vector<bool> shadow;  // per frame, stepping forward from frame 0
  };
  const Case cases[] = {
      {"one frame pairs with itself", ShadowSprite(1), {true}},
      {"four frames", ShadowSprite(4), {false, false, true, true}},
      {"five frames", ShadowSprite(5), {false, false, true, true, true}},
      {"a colour keeps a frame ordinary", ShadowSprite(5, {3}), {false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditorWindow w;
    w.Show();
    w.Load("s.shp", c.sprite);
    const int count = static_cast<int>(c.shadow.size());
    for (int frame = 0; frame < count; ++frame) {
      // The user's colours, which a shadow frame replaces by shadow and transparent.
      w->SetActiveColour(true, 40);
      w->SetActiveColour(false, 41);
      if (frame > 0)
        w->btnNextFrameClick();
      else
        w->btnPrevFrameClick();
      SCOPED_TRACE(frame);
      ASSERT_EQ(w->CurrentFrame, frame);
      EXPECT_EQ(w->ShadowMode, c.shadow[frame]);
      EXPECT_EQ(w->PairedFrame, frame - count / 2);
      EXPECT_EQ(w->cnvPalette->isHidden(), c.shadow[frame]);
      EXPECT_EQ(w->LeftColour, c.shadow[frame] ? 1 : 40);
      EXPECT_EQ(w->RightColour, c.shadow[frame] ? 0 : 41);
    }
  }
}

// Shadow mode binds shadow and transparent; leaving it, by a frame step or by a load, gives back
// the colours bound on the way in, on the swatches too, however many shadow frames came between.
// Before, the shadow index went on painting into the next colour frame.
TEST(ShadowFrames, LeavingShadowModeGivesBackTheColoursBoundBefore) {
  TEditorWindow w;
  w.UseDistinctColours();
  w.ShowActive();
  w.Load("s.shp", ShadowSprite(4));
  w->btnNextFrameClick();  // frame 1: an ordinary frame of the first half
  w->SetActiveColour(true, 40);
  w->SetActiveColour(false, 41);
  const auto expectColours = [&](TPaletteIndex left, TPaletteIndex right) {
    EXPECT_EQ(w->LeftColour, left);
    EXPECT_EQ(w->RightColour, right);
    EXPECT_EQ(w->pnlColourLeft->Colour(), TestColour(left));
    EXPECT_EQ(w->pnlColourRight->Colour(), TestColour(right));
  };

  w->btnNextFrameClick();
  w->btnNextFrameClick();  // frames 2 and 3: shadow frames
  ASSERT_TRUE(w->ShadowMode);
  expectColours(1, 0);
  w->btnPrevFrameClick();
  w->btnPrevFrameClick();  // back on frame 1
  ASSERT_FALSE(w->ShadowMode);
  expectColours(40, 41);
  EXPECT_EQ(w->lblColourLeft->text(), QStringLiteral("#40"));
  EXPECT_FALSE(w->cnvPalette->isHidden());
  w.Click({1, 1});
  w.Click({2, 1}, Qt::RightButton);
  EXPECT_EQ(w.At(1, 1), 40);
  EXPECT_EQ(w.At(2, 1), 41);

  // A load leaves shadow mode as well.
  w->btnNextFrameClick();
  ASSERT_TRUE(w->ShadowMode);
  TShpFixture plain(3, 2);
  plain.AddRaw(0, 0, Rows(3, 2, 6));
  w.Load("plain.shp", plain);
  ASSERT_FALSE(w->ShadowMode);
  expectColours(40, 41);
}

TEST(LoadSHP, FileWithoutImagesLeavesAnEmptyDocumentAndDrawsNothing) {
  TEditorWindow w;
  w.Show();
  TShpFixture before(6, 6);
  before.AddRaw(0, 0, Rows(6, 6, 4));
  w.Load("before.shp", before);
  w->btnZoomInClick();

  w.Load("empty.shp", TShpFixture(12, 7));
  TSHPEditor& e = w.Editor;
  EXPECT_EQ(e.FrameCount, 0);
  EXPECT_TRUE(e.Frames.empty());
  EXPECT_EQ(e.ActiveCanvas, nullptr);
  EXPECT_EQ(e.FrameWidth, 12);
  EXPECT_EQ(e.FrameHeight, 7);
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral(" 1/0"));
  EXPECT_FALSE(e.btnPrevFrame->isEnabled());
  EXPECT_FALSE(e.btnNextFrame->isEnabled());
  EXPECT_EQ(e.txtZoom->text(), QStringLiteral(" 1:1"));
  // Nothing above 1 in no frames at all, and frame 0 is not below half of 0.
  EXPECT_TRUE(e.ShadowMode);
  EXPECT_TRUE(e.cnvPalette->isHidden());
  EXPECT_EQ(e.LeftColour, 1);
  EXPECT_EQ(e.RightColour, 0);

  const QRgb untouched = qRgb(1, 2, 3);
  QImage target(16, 16, QImage::Format_RGB32);
  target.fill(untouched);
  {
    QPainter painter(&target);
    e.imgEditPaint(painter, target.rect());
  }
  EXPECT_EQ(target.pixel(5, 5), untouched);
}

// With no frames the view draws nothing, so what shows there must be the scroll box's own
// background, not the picture of the document that was open before.
TEST(LoadSHP, FileWithoutImagesLeavesNoPictureOfThePreviousDocumentOnScreen) {
  TEditorWindow w;
  w.Show();
  w.UseDistinctColours();
  TShpFixture before(6, 6);
  before.AddRaw(0, 0, Rows(6, 6, 4));
  w.Load("before.shp", before);
  w.Load("empty.shp", TShpFixture(6, 6));
  QApplication::processEvents();
  // Read what reached the window's backing store, not a fresh rendering of the widgets.
  const QPoint view = w->imgEdit->mapTo(&w.Editor, QPoint(2, 2));
  const QImage screen = w->screen()->grabWindow(w->winId()).toImage();
  ASSERT_FALSE(screen.isNull());
  EXPECT_NE(screen.pixel(view), w.ColourOf(4));
}

TEST(LoadSHP, SizesThatHoldNoPixelsAreAcceptedWhereNoFrameNeedsThem) {
  struct Case {
    int width, height, images;
  };
  // With no images any size goes; a width of 0 makes no columns for a negative height to size.
  for (const Case& c : {Case{-1, 5, 0}, Case{4, -3, 0}, Case{0, -3, 2}, Case{3, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.images);
    TEditorWindow w;
    w.Show();
    TShpFixture sprite(c.width, c.height);
    for (int i = 0; i < c.images; ++i) sprite.Add({.CX = 1, .CY = 1});
    ASSERT_NO_THROW(w.Load("s.shp", sprite));
    EXPECT_EQ(w->FrameCount, c.images);
    EXPECT_EQ(w->FrameWidth, c.width);
    EXPECT_EQ(w->FrameHeight, c.height);
    for (const auto& frame : w->Frames) EXPECT_FALSE(frame->HasPixels());
  }
}

TEST(LoadSHP, NoPixelOfALargerEarlierDocumentSurvives) {
  TEditorWindow w;
  w.Show();
  w.UseDistinctColours();
  TShpFixture big(10, 8);
  for (int i = 0; i < 3; ++i) big.AddRaw(0, 0, Rows(10, 8, static_cast<uint8_t>(20 + i)));
  w.Load("big.shp", big);
  const T_SHP_Canvas* firstCanvas = w->Frames[0].get();

  TShpFixture small(4, 3);
  small.AddRaw(1, 1, {{7, 8}});
  w.Load("small.shp", small);
  ASSERT_EQ(w->Frames.size(), 1u);
  EXPECT_EQ(*w->Frames[0], CanvasWithBox(4, 3, 1, 1, {{7, 8}})) << CanvasText(*w->Frames[0]);
  EXPECT_EQ(w->Frames[0].get(), firstCanvas) << "the frame's canvas object is reused";
  EXPECT_EQ(w->ActiveCanvas, firstCanvas);
  const QImage view = w.Grab();
  ASSERT_EQ(view.size(), QSize(4, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(view.pixel(x, y), w.ColourOf((*w->Frames[0])[x][y])) << x << ", " << y;
}

TEST(LoadSHP, LoadWhileZoomedInShowsTheNewFileAtOneToOneOnItsFirstFrame) {
  TEditorWindow w;
  w.Show();
  TShpFixture first(5, 5);
  first.AddRaw(0, 0, Rows(5, 5, 3));
  first.AddRaw(0, 0, Rows(5, 5, 4));
  w.Load("first.shp", first);
  w->btnNextFrameClick();
  for (int i = 0; i < 3; ++i) w->btnZoomInClick();
  ASSERT_EQ(w->Zoom, 4);
  w->PutPixel(1, 1, 9);
  ASSERT_TRUE(w->Modified);

  TShpFixture second(6, 2);
  second.AddRaw(0, 0, Rows(6, 2, 9));
  w.Load("second.shp", second);
  EXPECT_EQ(w->Zoom, 1);
  EXPECT_EQ(w->txtZoom->text(), QStringLiteral(" 1:1"));
  EXPECT_TRUE(w->btnZoomIn->isEnabled());
  EXPECT_FALSE(w->btnZoomOut->isEnabled());
  EXPECT_EQ(w->CurrentFrame, 0);
  EXPECT_EQ(w->imgEdit->size(), QSize(6, 2));
  EXPECT_FALSE(w->Modified);
}

TEST(LoadSHP, NewDocumentIsNeverPaintedOverTheOldOnesBackdrop) {
  TEditorWindow w;
  w.Show();
  w.Load("shadow.shp", ShadowSprite(2));
  w->btnNextFrameClick();
  ASSERT_TRUE(w->ShadowMode);

  std::vector<bool> shadowWhilePainting;
  const auto paint = w->imgEdit->OnPaint;
  w->imgEdit->OnPaint = [&](QPainter& painter, const QRect& clip) {
    shadowWhilePainting.push_back(w->ShadowMode);
    paint(painter, clip);
  };
  TShpFixture plain(3, 2);
  plain.AddRaw(0, 0, Rows(3, 2, 6));
  w.Load("plain.shp", plain);
  ASSERT_FALSE(shadowWhilePainting.empty());
  for (bool shadow : shadowWhilePainting) EXPECT_FALSE(shadow);
}

// A load shows its first frame with one paint, shadow mode already decided for it.
TEST(LoadSHP, PaintsTheFirstFrameOnceAsItWillStay) {
  TEditorWindow w;
  w.Show();
  std::vector<bool> shadowWhilePainting;
  const auto paint = w->imgEdit->OnPaint;
  w->imgEdit->OnPaint = [&](QPainter& painter, const QRect& clip) {
    shadowWhilePainting.push_back(w->ShadowMode);
    paint(painter, clip);
  };
  w.Load("shadow.shp", ShadowSprite(1));
  EXPECT_EQ(shadowWhilePainting, std::vector<bool>{true});
}

TEST(LoadSHP, EmptiesTheJournal) {
  TEditorWindow w;
  w.Show();
  TShpFixture sprite(2, 2);
  sprite.AddRaw(0, 0, {{1, 2}});
  w->UndoList = {TUndoEntry{0, 0, 0, 3, 1}};
  w.Load("s.shp", sprite);
  EXPECT_TRUE(w->UndoList.empty());
}

template <typename Failure>
void ExpectFailedLoadChangesNothing(const std::vector<uint8_t>& bytes, bool writeFile = true) {
  TEditorWindow w;
  w.Show();
  TShpFixture sprite(4, 4);
  sprite.AddRaw(0, 0, Rows(4, 4, 5));
  sprite.AddRaw(1, 1, {{6}});
  w.Load("good.shp", sprite);
  w->btnNextFrameClick();
  w->btnZoomInClick();
  w->PutPixel(0, 0, 9);
  const TDocumentSnapshot before(w.Editor);

  const std::string path = writeFile ? w.WriteFile("bad.shp", bytes) : w.Folder.File("missing.shp");
  try {
    w.Load(path);
    ADD_FAILURE() << "the load succeeded";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
  }
  EXPECT_TRUE(TDocumentSnapshot(w.Editor) == before);
}

TEST(LoadSHP, FailedLoadLeavesTheDocumentAsItWas) {
  {
    SCOPED_TRACE("missing file");
    ExpectFailedLoadChangesNothing<EInOutError>({}, false);
  }
  {
    SCOPED_TRACE("shorter than its header");
    ExpectFailedLoadChangesNothing<EFormatError>({0, 0, 4, 0});
  }
  {
    SCOPED_TRACE("negative image count");
    TShpFixture sprite(4, 4);
    sprite.NumImages = -1;
    ExpectFailedLoadChangesNothing<ERangeError>(sprite.Bytes());
  }
  for (const auto& [width, height] : {std::pair{-1, 4}, std::pair{-2, -2}, std::pair{3, -1}}) {
    SCOPED_TRACE(testing::Message() << "frames of " << width << " x " << height);
    TShpFixture sprite(width, height);
    sprite.AddRaw(0, 0, {{1}});
    ExpectFailedLoadChangesNothing<ERangeError>(sprite.Bytes());
  }
  {
    // A few bytes claiming 32767 frames of 32767 x 32767 pixels.
    SCOPED_TRACE("frames that cannot fit in memory");
    TShpFixture sprite(32767, 32767);
    sprite.NumImages = 32767;
    ExpectFailedLoadChangesNothing<EOutOfMemoryGuard>(sprite.Bytes());
  }
}

}  // namespace
