#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/app/support/ScriptedPlatform.h"

namespace {
const QRgb kYellow = qRgb(255, 255, 0);

// Index i shows as TestColour(i): all different, none of them yellow.
QRgb Pixel(int i) { return TEditorWindow::Rgb(TestColour(i)); }

// QTest takes the point (0, 0) to mean the widget's centre, so the corner is released by hand.
void ReleaseAtOrigin(QWidget* widget, Qt::MouseButton button) {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), widget->mapToGlobal(QPointF(0, 0)),
                      button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

class PaletteViewWindow : public ::testing::Test {
 protected:
  PaletteViewWindow() {
    for (int i = 0; i < 256; ++i) editor.Colours[i] = TestColour(i);
    editor.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QCoreApplication::processEvents();
  }
  QImage Grid(int w, int h) {
    editor.cnvPalette->setGeometry(4, 4, w, h);
    return editor.cnvPalette->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  TScriptedPlatform platform;
  TSHPEditor editor{platform};
};
}  // namespace

TEST_F(PaletteViewWindow, EvenGridHasTenPixelCellsAndOutlinesOnlySpecialIndices) {
  const QImage grid = Grid(80, 320);
  ASSERT_EQ(grid.size(), QSize(80, 320));
  int yellow = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 80; ++x) {
      const int i = (x / 10) * 32 + y / 10;
      const bool edge = x % 10 == 0 || x % 10 == 9 || y % 10 == 0 || y % 10 == 9;
      const bool special = i == 0 || i == 1 || (i >= 16 && i <= 31);
      const QRgb want = special && edge ? kYellow : Pixel(i);
      if (grid.pixel(x, y) != want) {
        ADD_FAILURE() << "pixel " << x << "," << y << " of index " << i;
        return;
      }
      yellow += want == kYellow;
    }
  EXPECT_EQ(yellow, 18 * 36);
}

// 79 x 295: cells of 9.875 x 9.21875 pixels become 10 x 10, so rows overlap and the last column and
// row reach one pixel beyond the box.
TEST_F(PaletteViewWindow, UnevenGridRoundsEdgesUpAndLaterCellsCoverOverlaps) {
  const QImage grid = Grid(79, 295);
  ASSERT_EQ(grid.size(), QSize(79, 295));
  // Columns start at 0, 10, ..., 70 with no overlap.
  for (int col = 1; col < 8; ++col) {
    EXPECT_EQ(grid.pixel(col * 10, 50), Pixel(col * 32 + 5)) << col;
    EXPECT_EQ(grid.pixel(col * 10 - 1, 50), Pixel(col * 32 - 32 + 5)) << col;
  }
  EXPECT_EQ(grid.pixel(78, 294), Pixel(255));

  EXPECT_EQ(grid.pixel(0, 0), kYellow);  // index 0's outline
  EXPECT_EQ(grid.pixel(5, 5), Pixel(0));
  EXPECT_EQ(grid.pixel(5, 10), kYellow);  // index 1 starts at row 10 ...
  EXPECT_EQ(grid.pixel(5, 18), Pixel(1));
  EXPECT_EQ(grid.pixel(9, 18), kYellow);
  EXPECT_EQ(grid.pixel(5, 19), Pixel(2));  // ... and index 2 at row 19, covering its bottom edge
  EXPECT_EQ(grid.pixel(0, 19), Pixel(2));
  EXPECT_EQ(grid.pixel(5, 147), Pixel(15));
  EXPECT_EQ(grid.pixel(5, 148), kYellow);  // index 16's top edge covers index 15's last row
  EXPECT_EQ(grid.pixel(5, 286), kYellow);  // index 31 starts at row 286
  EXPECT_EQ(grid.pixel(0, 294), kYellow);
  EXPECT_EQ(grid.pixel(5, 294), Pixel(31));  // its bottom edge lies outside the box

  // Yellow only in column 0, in the cells of 0 and 1 and of 16 to 31.
  for (int y = 0; y < 295; ++y)
    for (int x = 0; x < 79; ++x)
      if (grid.pixel(x, y) == kYellow && (x >= 10 || (y >= 20 && y < 148)))
        ADD_FAILURE() << "yellow at " << x << "," << y;
}

TEST_F(PaletteViewWindow, ReleasesOnTheGridBindColoursToTheButtons) {
  editor.cnvPalette->setGeometry(4, 4, 80, 320);
  ReleaseAtOrigin(editor.cnvPalette, Qt::LeftButton);
  EXPECT_EQ(editor.LeftColour, 0);
  EXPECT_EQ(editor.lblColourLeft->text(), "trans");
  EXPECT_EQ(editor.pnlColourLeft->toolTip(), "#0");

  QTest::mouseRelease(editor.cnvPalette, Qt::RightButton, {}, QPoint(15, 25));
  EXPECT_EQ(editor.RightColour, 34);
  EXPECT_EQ(editor.lblColourRight->text(), "#34");
  EXPECT_EQ(editor.pnlColourRight->toolTip(), "");
  EXPECT_EQ(editor.pnlColourRight->Colour(), TestColour(34));
  EXPECT_EQ(editor.LeftColour, 0);

  QTest::mouseRelease(editor.cnvPalette, Qt::MiddleButton, {}, QPoint(75, 315));
  EXPECT_EQ(editor.RightColour, 255);
  EXPECT_EQ(editor.LeftColour, 0);
}

TEST_F(PaletteViewWindow, ReleasesOutsideTheGridFollowTheSameRule) {
  struct Case {
    int w, h, x, y, index;
  };
  const Case cases[] = {
      {80, 320, -5, 50, 5},     // less than a cell to the left: column 0
      {79, 295, -9, 0, 0},      // -9 > -9.875
      {80, 320, -11, 100, 0},   // more than a cell to the left: clamped to 0
      {80, 320, 0, 320, 32},    // just below column 0
      {80, 320, 80, 100, 255},  // right of the grid
      {79, 295, 79, 0, 255},
  };
  for (const Case& c : cases) {
    editor.cnvPalette->setGeometry(4, 4, c.w, c.h);
    editor.SetActiveColour(true, 100);
    editor.cnvPaletteMouseUp(Qt::LeftButton, {}, c.x, c.y);
    EXPECT_EQ(editor.LeftColour, c.index) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
  }
  editor.cnvPalette->setGeometry(4, 4, 0, 320);  // collapsed: nothing to pick
  editor.SetActiveColour(true, 100);
  editor.cnvPaletteMouseUp(Qt::LeftButton, {}, 0, 0);
  EXPECT_EQ(editor.LeftColour, 100);
}

TEST_F(PaletteViewWindow, ActiveColourShowsNameOrNumberAndTheSwatchColour) {
  struct Case {
    uint8_t index;
    const char* caption;
    const char* toolTip;
  };
  const Case cases[] = {{16, "remap", "#16"}, {15, "#15", ""},     {31, "remap", "#31"},
                        {32, "#32", ""},      {1, "shadow", "#1"}, {0, "trans", "#0"},
                        {200, "#200", ""},    {5, "#5", ""}};
  for (bool left : {true, false}) {
    TPanel* swatch = left ? editor.pnlColourLeft : editor.pnlColourRight;
    QLabel* label = left ? editor.lblColourLeft : editor.lblColourRight;
    QLabel* otherLabel = left ? editor.lblColourRight : editor.lblColourLeft;
    const QString otherCaption = otherLabel->text();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(left ? "left " : "right ") + std::to_string(c.index));
      editor.SetActiveColour(left, c.index);
      EXPECT_EQ(left ? editor.LeftColour : editor.RightColour, c.index);
      EXPECT_EQ(label->text(), c.caption);
      EXPECT_EQ(swatch->toolTip(), c.toolTip);
      EXPECT_EQ(swatch->Colour(), TestColour(c.index));
      EXPECT_EQ(otherLabel->text(), otherCaption);
    }
  }
}
