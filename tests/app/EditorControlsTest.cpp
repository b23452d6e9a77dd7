// The window's controls at work: the tool button group, the brush-size spin edit, the splitters,
// the palette selector fitting its strip, and the button glyphs.
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QToolButton>

#include "app/Controls.h"
#include "tests/app/support/EditorWindow.h"

using WindowControls = TWindowTest;

namespace {
QPoint Middle(const QWidget* w) { return w->rect().center(); }

// Drags a splitter sideways by dx pixels with the left button, releasing where the drag ends.
void Drag(TSplitter* splitter, int dx) {
  // The splitters are 5 pixels wide, so x = 2 is the middle of the grip.
  const QPoint from(2, 200);
  QTest::mousePress(splitter, Qt::LeftButton, {}, from);
  QTest::mouseMove(splitter, from + QPoint(dx, 0));
  // The position is relative to the splitter, which is why the same offset works for move and
  // release: the splitter does not move until the button is let go.
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// Reads a little-endian number of up to 4 bytes, starting at the highest byte: 1B 00 00 00 gives
// 27. The cast to uint8_t stops a byte of 0x80 or more from being sign-extended into the upper
// bits.
uint32_t Le(const QByteArray& bytes, int at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}
}  // namespace

// Each step checks all three buttons, so a click that lowers one without raising the previous one
// fails at that step.
TEST_F(WindowControls, ToolButtonsFormOneGroupInWhichAllMayBeUp) {
  ShowActive();
  QToolButton* paint = editor->btnPaint;
  QToolButton* picker = editor->btnColourPicker;
  QToolButton* fill = editor->btnFill;
  QSignalSpy paintClicks(paint, &QToolButton::clicked);
  QSignalSpy pickerClicks(picker, &QToolButton::clicked);
  QSignalSpy fillClicks(fill, &QToolButton::clicked);
  QWidget* focusBefore = editor->focusWidget();

  struct TStep {
    QToolButton* click;
    QToolButton* down;  // the button down afterwards, or none
  };
  // Covers a switch between buttons (fill to paint), a click that raises the button already down
  // (paint twice) and a press when none is down.
  const std::vector<TStep> steps{{fill, fill}, {paint, paint},  {paint, nullptr}, {picker, picker},
                                 {fill, fill}, {fill, nullptr}, {fill, fill}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    QTest::mouseClick(steps[i].click, Qt::LeftButton, {}, Middle(steps[i].click));
    for (QToolButton* b : {paint, picker, fill})
      EXPECT_EQ(b->isChecked(), b == steps[i].down) << qPrintable(b->objectName());
  }
  // Every click reached its button's handler, the ones that raised a button too.
  EXPECT_EQ(paintClicks.count(), 2);
  // The counts come from the steps: fill is clicked in four of them, paint in two and the picker
  // in one.
  EXPECT_EQ(pickerClicks.count(), 1);
  EXPECT_EQ(fillClicks.count(), 4);
  // Speed buttons never take the keyboard focus.
  EXPECT_EQ(editor->focusWidget(), focusBefore);
}

TEST_F(WindowControls, BrushSizeIsSteppedNeverTyped) {
  ShowActive();
  TSpinEdit* spin = editor->spnBrushSize;
  spin->setFocus();
  // The key events go to whichever widget really holds the focus, which may be the spin edit or a
  // child of it.
  QWidget* keys = editor->focusWidget();
  ASSERT_TRUE(keys == spin || spin->isAncestorOf(keys));
  QSignalSpy changes(spin, qOverload<int>(&QSpinBox::valueChanged));

  // Typed digits, letters, deletions and pastes are refused; typing and deleting beep.
  QTest::keyClick(keys, Qt::Key_2);
  QTest::keyClicks(keys, QStringLiteral("3a"));
  QTest::keyClick(keys, Qt::Key_Backspace);
  QTest::keyClick(keys, Qt::Key_Delete);
  QTest::keyClick(keys, Qt::Key_End);
  QTest::keyClick(keys, Qt::Key_Backspace);
  // 3 lies within the allowed range and Ctrl+A selects the old text first, so a paste that got
  // through would show as the value 3 instead of being turned down for its range.
  QApplication::clipboard()->setText(QStringLiteral("3"));
  QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(spin->value(), 1);
  // The text is checked besides the value, since an edit could alter what is shown before the
  // value follows.
  EXPECT_EQ(spin->text(), QStringLiteral("1"));
  // One beep for 2, two for 3a, two for Backspace and one for Delete make six; End, Ctrl+A and
  // Ctrl+V add none.
  EXPECT_EQ(platform.Beeps, 6);
  EXPECT_EQ(changes.count(), 0);

  // Up and Down step within 1..3; page keys and the wheel do nothing.
  const std::vector<std::pair<Qt::Key, int>> steps{
      {Qt::Key_Down, 1}, {Qt::Key_Up, 2},     {Qt::Key_Up, 3},       {Qt::Key_Up, 3},
      {Qt::Key_Down, 2}, {Qt::Key_PageUp, 2}, {Qt::Key_PageDown, 2}, {Qt::Key_Down, 1}};
  for (auto [key, value] : steps) {
    QTest::keyClick(keys, key);
    EXPECT_EQ(spin->value(), value) << key;
    EXPECT_EQ(spin->text(), QString::number(value));
  }
  // The changes are 1 to 2, 2 to 3, 3 to 2 and 2 to 1. Presses at either limit and the page keys
  // emit no signal, and as the next check shows, they do not beep.
  EXPECT_EQ(changes.count(), 4);
  EXPECT_EQ(platform.Beeps, 6);

  // The spin arrows step as well.
  QStyleOptionSpinBox option;
  // The style is asked where it draws the up arrow, so the click lands on it whatever style is in
  // use.
  option.initFrom(spin);
  option.rect = spin->rect();
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  // The value is back at 1, the lower limit, so only stepping up is possible.
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
  const QRect up =
      spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
  QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
  EXPECT_EQ(spin->value(), 2);
}

TEST_F(WindowControls, SelectorFitsItsStripAndHidesWhenTheStripIsTooSmall) {
  ShowActive();
  struct TCase {
    QSize strip;
    bool visible;
    QSize selector;  // when visible
  };
  // The selector is the strip less 8 in width and less 6 in height: 20 x 24 gives 12 x 18. It
  // shows down to a strip 20 wide and 14 high; 19 or 13 hides it. The cases alternate so that it
  // also has to come back after being hidden.
  const std::vector<TCase> cases{
      {{20, 24}, true, {12, 18}}, {{19, 24}, false, {}},      {{87, 14}, true, {79, 8}},
      {{87, 13}, false, {}},      {{87, 24}, true, {79, 18}},  // shown again once large enough
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strip.width() << "x" << c.strip.height());
    editor->pnlPaletteSelector->resize(c.strip);
    EXPECT_EQ(editor->cboPalette->isVisible(), c.visible);
    // The position has to hold while the selector is hidden too.
    EXPECT_EQ(editor->cboPalette->pos(), QPoint(4, 3));
    if (c.visible) {
      EXPECT_EQ(editor->cboPalette->size(), c.selector);
    }
  }
}

// The palette panel starts 89 wide. A drag that would leave 30 pixels or less closes it to 0,
// while 31 stays open; each drag here starts from where the one before ended.
TEST_F(WindowControls, CollapsingThePalettePanelHidesTheSelectorAndOpeningItBringsItBack) {
  ShowActive();
  TSHPEditor& e = *editor;
  // Dragged to 30 pixels: collapsed.
  Drag(e.Splitter1, -59);
  EXPECT_EQ(e.Panel1->width(), 0);
  EXPECT_EQ(e.Splitter1->x(), 0);
  // With the panel closed, the view begins right after the 5-pixel splitter and gains the panel's
  // 89 pixels: 517 + 89 = 606.
  EXPECT_EQ(e.ScrollBox1->geometry(), QRect(5, 0, 606, 434));
  EXPECT_FALSE(e.cboPalette->isVisible());

  // Dragged open again to 100: the selector is the strip's width less 8, and shows.
  Drag(e.Splitter1, 100);
  EXPECT_EQ(e.Panel1->width(), 100);
  EXPECT_EQ(e.pnlPaletteSelector->width(), 98);
  EXPECT_TRUE(e.cboPalette->isVisible());
  EXPECT_EQ(e.cboPalette->width(), 90);
  EXPECT_EQ(e.ScrollBox1->x(), 105);

  // 31 pixels is still open.
  Drag(e.Splitter1, -69);
  EXPECT_EQ(e.Panel1->width(), 31);
  // The strip is 2 narrower than the panel and the selector 8 narrower than the strip: 31 - 2 - 8
  // = 21.
  EXPECT_EQ(e.cboPalette->width(), 21);
  EXPECT_TRUE(e.cboPalette->isVisible());
}

TEST_F(WindowControls, SplittersCollapseTheToolsPanelAndKeepTheFrameViewAtLeastThirtyWide) {
  ShowActive();
  TSHPEditor& e = *editor;
  // The tools panel lies to the right of its splitter, so dragging right shrinks it: 97 - 67 = 30,
  // which collapses it.
  Drag(e.Splitter2, 67);  // the tools panel to 30 pixels
  EXPECT_EQ(e.Panel2->width(), 0);
  // The splitter comes to rest against the right edge of the 713-pixel client area: 713 - 5 = 708.
  EXPECT_EQ(e.Splitter2->x(), 708);
  EXPECT_EQ(e.ScrollBox1->geometry(), QRect(94, 0, 614, 434));

  // Dragging back by the full former width restores the starting layout, which the next drag
  // relies on.
  Drag(e.Splitter2, -97);
  EXPECT_EQ(e.Panel2->width(), 97);
  EXPECT_EQ(e.Panel2->x(), 616);

  // However far the palette panel is dragged, the frame view keeps 30 pixels.
  Drag(e.Splitter1, 1000);
  EXPECT_EQ(e.ScrollBox1->width(), 30);
  // The panel and the view share 89 + 517 pixels, so with 30 kept for the view the panel stops at
  // 576.
  EXPECT_EQ(e.Panel1->width(), 89 + 517 - 30);
  EXPECT_EQ(e.Panel2->x(), 616);
}

TEST_F(WindowControls, DraggedSplitterShowsWhereItWillGoUntilReleased) {
  ShowActive();
  TSplitter* splitter = editor->Splitter1;
  const QPoint from(2, 200);
  QTest::mousePress(splitter, Qt::LeftButton, {}, from);
  QTest::mouseMove(splitter, from + QPoint(-20, 0));
  // The line is a child of the client area and is found by its object name, so renaming it there
  // breaks this lookup.
  auto* line = editor->ClientArea()->findChild<QWidget*>(QStringLiteral("SplitterLine"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  // The line takes the splitter's own size at the place it would go to: 89 - 20 = 69.
  EXPECT_EQ(line->geometry(), QRect(69, 0, 5, 434));
  EXPECT_EQ(editor->Panel1->width(), 89);  // nothing moves before the release
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, from + QPoint(-20, 0));
  // The pointer is used again after the release, so the line must be hidden then and not deleted.
  EXPECT_FALSE(line->isVisible());
  EXPECT_EQ(editor->Panel1->width(), 69);
}

// The scroll box is 517 x 434 here. Each size exceeds it in one direction and stays far below it
// in the other, so that the room one bar takes up cannot call for the second bar.
TEST_F(WindowControls, ScrollBarsAppearOnlyWhenTheFrameViewIsLargerThanTheScrollBox) {
  ShowActive();
  QScrollArea* box = editor->ScrollBox1;
  EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  // The scroll box lays its bars out when it next handles its events.
  editor->imgEdit->resize(600, 100);
  QCoreApplication::processEvents();
  EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  editor->imgEdit->resize(100, 500);
  QCoreApplication::processEvents();
  EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(box->verticalScrollBar()->isVisible());
  EXPECT_EQ(editor->imgEdit->pos(), QPoint(0, 0));
}

namespace {
// One button with the bitmap it shows; the sizes and the depth are compared with the numbers in
// the bitmap's own header.
struct TGlyphCase {
  const char* button;
  const char* resource;
  int width, height, bitsPerPixel;
};
// Both glyph tests walk this table, so a changed bitmap needs its row updated.
const std::vector<TGlyphCase> kGlyphs{
    {"btnPaint", "paintbrush", 9, 16, 4},  {"btnColourPicker", "syringe", 32, 32, 24},
    {"btnFill", "bucket", 16, 14, 24},     {"btnZoomIn", "zoom_in", 27, 26, 8},
    {"btnZoomOut", "zoom_out", 27, 25, 8}, {"btnPrevFrame", "previous", 27, 25, 4},
    {"btnNextFrame", "next", 27, 25, 4}};

QString ResourceOf(const TGlyphCase& g) {
  return QStringLiteral(":/glyphs/%1.bmp").arg(QString::fromLatin1(g.resource));
}

// The two button classes are asked separately for their glyph. Anything that is not a TSpeedButton
// is taken to be a TBitBtn, so a new row in the table must name one of these.
TGlyph GlyphOf(QWidget* button) {
  if (auto* speed = qobject_cast<TSpeedButton*>(button)) return speed->Glyph();
  return qobject_cast<TBitBtn*>(button)->Glyph();
}
}  // namespace

TEST_F(WindowControls, GlyphBitmapsHaveTheirDesignedSizesAndColourDepths) {
  for (const TGlyphCase& g : kGlyphs) {
    SCOPED_TRACE(g.resource);
    QFile file(ResourceOf(g));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The two headers of a BMP file take 14 + 40 = 54 bytes, which covers every field read below.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // Width, height, bits per pixel and compression stand at offsets 18, 22, 28 and 30 of a BMP
    // file.
    EXPECT_EQ(Le(bytes, 18, 4), static_cast<uint32_t>(g.width));
    EXPECT_EQ(Le(bytes, 22, 4), static_cast<uint32_t>(g.height));
    EXPECT_EQ(Le(bytes, 28, 2), static_cast<uint32_t>(g.bitsPerPixel));
    EXPECT_EQ(Le(bytes, 30, 4), 0u);  // uncompressed
    auto* button = editor->findChild<QWidget*>(QString::fromLatin1(g.button));
    ASSERT_NE(button, nullptr);
    // Ties the button to its file: a glyph that was scaled or taken from another resource would
    // differ in size.
    EXPECT_EQ(GlyphOf(button).Size(), QSize(g.width, g.height));
  }
}

TEST_F(WindowControls, GlyphsShowWithTheirBackgroundTransparentAndEmbossedWhenDisabled) {
  ShowActive();
  for (const TGlyphCase& g : kGlyphs) {
    SCOPED_TRACE(g.resource);
    auto* button = editor->findChild<QWidget*>(QString::fromLatin1(g.button));
    // Both images are brought to RGB32 so that their pixels compare as plain colours, whatever
    // depth the file has.
    const QImage bitmap = QImage(ResourceOf(g)).convertToFormat(QImage::Format_RGB32);
    // The bottom-left pixel of the bitmap names the colour that is to be transparent.
    const QRgb background = bitmap.pixel(0, bitmap.height() - 1);
    // The glyph is expected centred in its button, with an odd leftover pixel going to the right
    // or bottom.
    const QPoint origin((button->width() - g.width) / 2, (button->height() - g.height) / 2);
    for (bool enabled : {true, false}) {
      button->setEnabled(enabled);
      const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // Read after setEnabled, because the palette's current colour group follows the enabled
      // state.
      const QRgb shadow = button->palette().color(QPalette::Dark).rgb();
      int background_shown = 0, wrong = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          const QRgb glyph = bitmap.pixel(x, y);
          const QRgb seen = shot.pixel(origin + QPoint(x, y));
          if (glyph == background) {
            // Counts background pixels that still show the bitmap's background colour; a single
            // one means it was painted and not left out.
            background_shown += seen == background;
          } else if (enabled) {
            wrong += seen != glyph;
          } else if (qGray(glyph) < 150) {
            // Pure red has a grey value of 87 and must turn into the shadow colour; yellow has 215
            // and only has to lose its own colour. Light greys are not checked when disabled.
            wrong += seen != shadow;  // dark parts of the glyph become the shadow colour
          } else if (qRed(glyph) != qGreen(glyph) || qGreen(glyph) != qBlue(glyph)) {
            wrong += seen == glyph;  // and no colour of the glyph remains
          }
        }
      // Totals are compared once per glyph and state, so a wrong glyph gives one message and not
      // one for every pixel.
      EXPECT_EQ(background_shown, 0) << (enabled ? "enabled" : "disabled");
      EXPECT_EQ(wrong, 0) << (enabled ? "enabled" : "disabled");
    }
  }
}
