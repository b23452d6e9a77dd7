// The designed window: names, places, texts, settings, menu, hints and keyboard focus order.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <map>
#include <set>

#include "app/Controls.h"
#include "tests/app/support/EditorWindow.h"

namespace {
// How a control's size is meant.
enum class TSized {
  // Checks a newly built TSHPEditor against literal tables of names, rectangles, texts and flags,
  // so a change to the window's design has to be made here as well. Each test runs on its own
  // TWindowTest window, which has no document, and the window's destructor additionally expects
  // BrokenInvariant() to be empty. Tests that read laid-out places, rendered pixels or the
  // keyboard focus call ShowActive first, while those that read only stored properties leave the
  // window hidden. TPlace rows, with TSized choosing how a size is judged, feed the geometry test,
  // where ParentName names each control's parent. FocusName turns the focus into a name for the
  // Tab test.
  AsDesigned,  // the designed width and height
  ToItsText,   // the designed numbers are the text's size in the design's font; in the window's
               // font the control takes the size its own text needs
};

// One row of the expected control tree. The same name string is used for the object name, for the
// lookup by name and as the trace label when a check fails.
struct TPlace {
  QWidget* control;
  const char* name;
  const char* parent;
  QRect geometry;  // left, top within the parent; width x height
  // Defaults to the designed size, so only rows whose size follows their text have to say so.
  TSized sized = TSized::AsDesigned;
};

// Gives the parent as the design sees it. A scroll area puts its content inside a viewport widget,
// so for imgEdit the direct parent is that viewport and the grandparent is ScrollBox1, whose name
// is returned. A widget without a parent gives an empty string.
QString ParentName(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  // The frame view sits in the scroll box's viewport.
  if (parent && parent->parentWidget() && qobject_cast<QScrollArea*>(parent->parentWidget()))
    return parent->parentWidget()->objectName();
  return parent ? parent->objectName() : QString();
}

// The control that has the keyboard focus, a spin box rather than the edit inside it.
QString FocusName(QWidget* window) {
  // Asks the window for its own focus widget rather than the application for the global one, so
  // the answer concerns this window alone.
  QWidget* w = window->focusWidget();
  if (!w) return QStringLiteral("(none)");
  // The cast yields null when the parent is missing or is not a spin box, and the widget's own
  // name is then used. A spin box that holds the focus itself also takes that path.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget())) return spin->objectName();
  return w->objectName();
}
}  // namespace

using WindowLayout = TWindowTest;

TEST_F(WindowLayout, WindowCaptionPlaceFontAndClientArea) {
  ShowActive();
  EXPECT_EQ(editor->objectName(), QStringLiteral("SHPEditor"));
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("Dravik's SHP Editor"));
  EXPECT_EQ(editor->pos(), QPoint(191, 110));
  EXPECT_EQ(editor->menuBar(), editor->MainMenu1);
  // The client area is 713 x 434 and lies wholly below the menu bar.
  EXPECT_EQ(editor->centralWidget(), editor->ClientArea());
  EXPECT_EQ(editor->ClientArea()->size(), QSize(713, 434));
  // QRect::bottom() is top + height - 1, the last row inside the rectangle, hence the + 1. A menu
  // bar at y 0 with height 22 has bottom 21, and the client area must then start at y 22.
  EXPECT_EQ(editor->ClientArea()->y(), editor->MainMenu1->geometry().bottom() + 1);
  // The menu bar and the client area account for the whole height, so a status bar or tool bar
  // added to the window would fail here.
  EXPECT_EQ(editor->height(), editor->MainMenu1->height() + 434);
  // The font is chosen by family and pixel size, is the one in use (installed, not substituted),
  // and every control inherits it.
  const QString family = QStringLiteral("Liberation Sans Narrow");
  EXPECT_EQ(editor->font().family(), family);
  EXPECT_EQ(editor->font().pixelSize(), 11);
  // font().family() returns the name that was asked for even when another font stands in for it.
  // QFontInfo reports the font actually matched, so this is the check that fails when the family
  // is not installed.
  EXPECT_EQ(QFontInfo(editor->font()).family(), family);
  EXPECT_EQ(editor->Label5->font().family(), family);
  EXPECT_EQ(editor->spnBrushSize->font().pixelSize(), 11);
}

// The designed tree of controls, row by row as the design lists it: left side, right side,
// centre. Panels of the right side are stacked up from its bottom: zoom, frames, brush size.
TEST_F(WindowLayout, EveryControlHasItsNameParentAndPlace) {
  ShowActive();
  TSHPEditor& e = *editor;
  // Places are relative to the parent, so a band that changes size shifts its neighbours. Across
  // ClientArea the widths add up to 89 + 5 + 517 + 5 + 97 = 713. Down Panel1 the bands start at 1
  // and run 16 + 24 + 303 + 89 to 433, leaving one row at the bottom of 434.
  const std::vector<TPlace> places{
      // Left side.
      {e.Panel1, "Panel1", "ClientArea", {0, 0, 89, 434}},
      {e.Label1, "Label1", "Panel1", {1, 1, 87, 16}},
      {e.pnlPaletteSelector, "pnlPaletteSelector", "Panel1", {1, 17, 87, 24}},
      // Designed 129 x 21, then fitted to its strip before the window shows: the strip's width
      // and height less twice the selector's left and top.
      {e.cboPalette, "cboPalette", "pnlPaletteSelector", {4, 3, 87 - 2 * 4, 24 - 2 * 3}},
      {e.Panel6, "Panel6", "Panel1", {1, 41, 87, 303}},
      {e.cnvPalette, "cnvPalette", "Panel6", {4, 4, 79, 295}},
      {e.Panel5, "Panel5", "Panel1", {1, 344, 87, 89}},
      {e.Label4, "Label4", "Panel5", {1, 1, 85, 16}},
      {e.Label5, "Label5", "Panel5", {8, 18, 18, 13}, TSized::ToItsText},
      {e.Label6, "Label6", "Panel5", {48, 18, 25, 13}, TSized::ToItsText},
      {e.pnlColourLeft, "pnlColourLeft", "Panel5", {8, 32, 33, 25}},
      {e.pnlColourRight, "pnlColourRight", "Panel5", {48, 32, 33, 25}},
      {e.lblColourLeft, "lblColourLeft", "Panel5", {8, 64, 33, 17}},
      {e.lblColourRight, "lblColourRight", "Panel5", {48, 64, 33, 17}},
      // Right side.
      {e.Panel2, "Panel2", "ClientArea", {616, 0, 97, 434}},
      {e.Label2, "Label2", "Panel2", {1, 1, 95, 16}},
      {e.btnPaint, "btnPaint", "Panel2", {8, 24, 33, 33}},
      {e.btnColourPicker, "btnColourPicker", "Panel2", {48, 24, 33, 33}},
      {e.btnFill, "btnFill", "Panel2", {8, 64, 33, 33}},
      {e.Panel8, "Panel8", "Panel2", {1, 206, 95, 53}},
      {e.Label8, "Label8", "Panel8", {0, 0, 95, 16}},
      {e.spnBrushSize, "spnBrushSize", "Panel8", {8, 24, 49, 22}},
      {e.Panel7, "Panel7", "Panel2", {1, 259, 95, 87}},
      {e.Label7, "Label7", "Panel7", {0, 0, 95, 16}},
      {e.txtFrame, "txtFrame", "Panel7", {8, 24, 49, 21}},
      {e.btnPrevFrame, "btnPrevFrame", "Panel7", {8, 48, 33, 33}},
      {e.btnNextFrame, "btnNextFrame", "Panel7", {48, 48, 33, 33}},
      {e.Panel4, "Panel4", "Panel2", {1, 346, 95, 87}},
      {e.Label3, "Label3", "Panel4", {0, 0, 95, 16}},
      {e.txtZoom, "txtZoom", "Panel4", {8, 24, 73, 21}},
      {e.btnZoomIn, "btnZoomIn", "Panel4", {8, 48, 33, 33}},
      {e.btnZoomOut, "btnZoomOut", "Panel4", {48, 48, 33, 33}},
      // Centre.
      {e.Splitter1, "Splitter1", "ClientArea", {89, 0, 5, 434}},
      {e.ScrollBox1, "ScrollBox1", "ClientArea", {94, 0, 517, 434}},
      {e.imgEdit, "imgEdit", "ScrollBox1", {0, 0, 129, 60}},
      {e.Splitter2, "Splitter2", "ClientArea", {611, 0, 5, 434}},
  };
  for (const TPlace& place : places) {
    SCOPED_TRACE(place.name);
    // Fatal, because the checks below dereference the control.
    ASSERT_NE(place.control, nullptr);
    EXPECT_EQ(place.control->objectName(), QString::fromLatin1(place.name));
    // The lookup by name must lead to this very object, so another widget of the same name that is
    // found first fails the row.
    EXPECT_EQ(editor->findChild<QWidget*>(QString::fromLatin1(place.name)), place.control);
    EXPECT_EQ(ParentName(place.control), QString::fromLatin1(place.parent));
    // isVisible() is true only when every ancestor is shown too, which is why the window has to be
    // on screen before this loop.
    EXPECT_TRUE(place.control->isVisible());
    EXPECT_EQ(place.control->pos(), place.geometry.topLeft());
    // For a ToItsText row the designed width and height are not compared at all, only its position
    // above. Label5 must sit at (8, 18), but its size is whatever its sizeHint() says in the font
    // in use.
    EXPECT_EQ(place.control->size(), place.sized == TSized::AsDesigned ? place.geometry.size()
                                                                       : place.control->sizeHint());
  }
}

TEST_F(WindowLayout, TextsAndStartingStates) {
  TSHPEditor& e = *editor;
  const std::vector<std::pair<QLabel*, const char*>> labels{
      {e.Label1, "Palette"},    {e.Label4, "Active Colours"}, {e.Label2, "Tools"},
      {e.Label8, "Brush Size"}, {e.Label7, "Frames"},         {e.Label3, "Zoom"},
      {e.Label5, "Left"},       {e.Label6, "Right"},          {e.lblColourLeft, "#0"},
      {e.lblColourRight, "#0"}};
  for (auto [label, text] : labels) EXPECT_EQ(label->text(), QString::fromUtf8(text)) << text;
  EXPECT_EQ(e.txtZoom->text(), QStringLiteral("1:1"));
  EXPECT_EQ(e.txtFrame->text(), QStringLiteral("1/1"));
  EXPECT_TRUE(e.txtZoom->isReadOnly());
  EXPECT_TRUE(e.txtFrame->isReadOnly());

  // States of a window in which nothing has been opened or clicked. isEnabled() also takes in the
  // ancestors, so a disabled panel would show up here as a disabled control.
  const std::vector<std::pair<QWidget*, bool>> enabled{
      {e.btnZoomIn, true},    {e.btnZoomOut, false},     {e.btnPrevFrame, false},
      {e.btnNextFrame, true}, {e.cboPalette, true},      {e.spnBrushSize, true},
      {e.btnPaint, true},     {e.btnColourPicker, true}, {e.btnFill, true}};
  for (auto [control, on] : enabled)
    EXPECT_EQ(control->isEnabled(), on) << qPrintable(control->objectName());

  for (QToolButton* b : {e.btnPaint, e.btnColourPicker, e.btnFill}) {
    // The members are handled here as QToolButton, so the cast both proves the real class and
    // gives access to GroupIndex and AllowAllUp. The assertion after it must be fatal because the
    // pointer is used at once.
    auto* speed = qobject_cast<TSpeedButton*>(b);
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->isChecked()) << qPrintable(b->objectName());
    EXPECT_EQ(speed->GroupIndex, 1);
    EXPECT_TRUE(speed->AllowAllUp);
  }
  EXPECT_EQ(e.spnBrushSize->minimum(), 1);
  EXPECT_EQ(e.spnBrushSize->maximum(), 3);
  EXPECT_EQ(e.spnBrushSize->value(), 1);
  EXPECT_EQ(e.spnBrushSize->singleStep(), 1);
  EXPECT_FALSE(e.cboPalette->isEditable());
  EXPECT_EQ(e.cboPalette->count(), 0);
  // An empty list has no row 0 to measure, so an item is added for the measurement and cleared
  // again afterwards.
  e.cboPalette->addItem(QStringLiteral("a palette"));
  EXPECT_EQ(e.cboPalette->view()->sizeHintForRow(0), 13);  // the list's rows are 13 high
  e.cboPalette->clear();

  for (TSplitter* s : {e.Splitter1, e.Splitter2}) {
    EXPECT_EQ(s->MinSize, 30);
    EXPECT_EQ(s->cursor().shape(), Qt::SplitHCursor);
  }
  // Each splitter belongs to the outer panel beside it, not to the scroll box in the centre.
  EXPECT_EQ(e.Splitter1->SidePanel(), e.Panel1);
  EXPECT_EQ(e.Splitter2->SidePanel(), e.Panel2);
}

TEST_F(WindowLayout, HeaderLabelsAreNavyStripsWithWhiteCentredText) {
  ShowActive();
  TSHPEditor& e = *editor;
  for (QLabel* label : {e.Label1, e.Label4, e.Label2, e.Label8, e.Label7, e.Label3}) {
    SCOPED_TRACE(qPrintable(label->objectName()));
    EXPECT_EQ(label->height(), 16);
    EXPECT_EQ(AlignOf(label), TAlign::Top);
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // The label is rendered to an image and its pixels are read back, so colours and text position
    // are judged as drawn. The two corners tested are the bottom left (row 15 of 16) and the top
    // right.
    const QImage image = label->grab().toImage();
    // Navy along the edges, light (white, smoothed) text in the middle.
    EXPECT_EQ(QColor(image.pixel(0, 15)), QColor(0, 0, 128));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, 0)), QColor(0, 0, 128));
    // Start values lie outside the image on the opposite sides, so the first light pixel replaces
    // both. If none is found, whiteRight stays -1 and the assertion after the loop stops the test
    // before the centring sum.
    int whiteLeft = image.width(), whiteRight = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) > 160) {
          whiteLeft = std::min(whiteLeft, x);
          whiteRight = std::max(whiteRight, x);
        }
    ASSERT_GE(whiteRight, 0) << "no white text";
    // Compares the free columns on both sides. In a strip 87 wide with light pixels from 25 to 60,
    // the left gap is 25 and the right gap 87 - 1 - 60 = 26, a difference of 1, which passes.
    EXPECT_LE(std::abs(whiteLeft - (image.width() - 1 - whiteRight)), 2) << "text not centred";
  }
}

// Labels and buttons keep their designed sizes whatever their text; in the font in use each text
// must fit whole, the swatch labels with every text they can show.
TEST_F(WindowLayout, EveryLabelAndButtonShowsItsWholeText) {
  ShowActive();
  TSHPEditor& e = *editor;
  // Returns an AssertionResult instead of a bool, so a failure names the control and gives both
  // sizes.
  const auto showsWhole = [](const QWidget* control, const QString& text, int alignment) {
    const QRect room = control->contentsRect();
    if (text.isEmpty()) return ::testing::AssertionSuccess();
    // boundingRect places the text in the room by its alignment but does not clip it, so text that
    // is too long gives a rectangle reaching past the room, and contains() then fails on whichever
    // side it sticks out.
    const QRect needed = QFontMetrics(control->font()).boundingRect(room, alignment, text);
    if (room.contains(needed)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << control->objectName().toStdString() << " shows \"" << text.toStdString() << "\" in "
           << room.width() << " x " << room.height() << " but needs " << needed.width() << " x "
           << needed.height();
  };
  for (QLabel* label : e.findChildren<QLabel*>())
    EXPECT_TRUE(showsWhole(label, label->text(), label->alignment()));
  for (QAbstractButton* button : e.findChildren<QAbstractButton*>())
    EXPECT_TRUE(showsWhole(button, button->text(), Qt::AlignCenter));
  // Even indexes go to the left label and odd ones to the right, so 254 is measured on
  // lblColourLeft and 255 on lblColourRight. Both labels are designed 33 x 17.
  for (int index = 0; index < 256; ++index) {
    e.SetActiveColour(index % 2 == 0, static_cast<uint8_t>(index));
    QLabel* label = index % 2 == 0 ? e.lblColourLeft : e.lblColourRight;
    EXPECT_TRUE(showsWhole(label, label->text(), label->alignment()));
  }
}

TEST_F(WindowLayout, OnlyTheSevenButtonsHaveHints) {
  const std::map<QString, QString> expected{
      {QStringLiteral("btnPaint"), QStringLiteral("normal brush")},
      {QStringLiteral("btnColourPicker"), QStringLiteral("colour picker")},
      {QStringLiteral("btnFill"), QStringLiteral("fill")},
      {QStringLiteral("btnPrevFrame"), QStringLiteral("previous frame")},
      {QStringLiteral("btnNextFrame"), QStringLiteral("next frame")},
      {QStringLiteral("btnZoomIn"), QStringLiteral("zoom in")},
      {QStringLiteral("btnZoomOut"), QStringLiteral("zoom out")}};
  std::map<QString, QString> hints;
  // Collects every hint in the window, at any depth, and compares the whole map, so a missing,
  // changed or additional hint fails. findChildren leaves out the window itself, which is why its
  // own tool tip is checked separately.
  for (QWidget* w : editor->findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) hints[w->objectName()] = w->toolTip();
  EXPECT_EQ(hints, expected);
  EXPECT_TRUE(editor->toolTip().isEmpty());
  EXPECT_FALSE(editor->pnlColourLeft->ShowHint());
  EXPECT_FALSE(editor->pnlColourRight->ShowHint());
}

TEST_F(WindowLayout, MenuItemsCaptionsShortcutsAndStates) {
  TSHPEditor& e = *editor;
  const QList<QAction*> bar = e.MainMenu1->actions();
  // The designed menus come first; menus beyond the design follow Edit.
  ASSERT_GE(bar.size(), 2);
  EXPECT_EQ(bar[0], e.File1->menuAction());
  EXPECT_EQ(bar[1], e.Edit1->menuAction());
  EXPECT_EQ(e.File1->title(), QStringLiteral("&File"));
  EXPECT_EQ(e.Edit1->title(), QStringLiteral("&Edit"));
  EXPECT_EQ(e.File1->objectName(), QStringLiteral("File1"));
  EXPECT_EQ(e.Edit1->objectName(), QStringLiteral("Edit1"));

  struct TItem {
    QAction* action;
    const char* name;
    const char* caption;
    bool enabled;
  };
  const std::vector<TItem> file{{e.New1, "New1", "&New", false},
                                {e.Open1, "Open1", "&Open", true},
                                {e.SaveAs1, "SaveAs1", "&Save As", true},
                                {e.N1, "N1", "", true},
                                {e.Exit1, "Exit1", "E&xit", true}};
  // Fatal, since the loop indexes the menu by the table's length. The exact count also catches an
  // entry added to the menu but not to the table.
  ASSERT_EQ(e.File1->actions().size(), static_cast<qsizetype>(file.size()));
  for (size_t i = 0; i < file.size(); ++i) {
    SCOPED_TRACE(file[i].name);
    QAction* a = e.File1->actions()[static_cast<qsizetype>(i)];
    EXPECT_EQ(a, file[i].action);
    EXPECT_EQ(a->objectName(), QString::fromLatin1(file[i].name));
    EXPECT_EQ(a->text(), QString::fromLatin1(file[i].caption));
    EXPECT_EQ(a->isEnabled(), file[i].enabled);
    // N1 must be a separator and no other entry may be one.
    EXPECT_EQ(a->isSeparator(), a == e.N1);
    EXPECT_TRUE(a->shortcut().isEmpty());
  }
  // Undo first; Redo, beyond the design, below it (tests/app/window/EditorUndoTest.cpp).
  ASSERT_EQ(e.Edit1->actions().size(), 2);
  EXPECT_EQ(e.Edit1->actions()[0], e.Undo1);
  EXPECT_EQ(e.Undo1->objectName(), QStringLiteral("Undo1"));
  EXPECT_EQ(e.Undo1->text(), QStringLiteral("&Undo"));
  EXPECT_TRUE(e.Undo1->isEnabled());
  // TEditorWindow::CtrlZ types this same key sequence, so tests that undo from the keyboard depend
  // on it.
  EXPECT_EQ(e.Undo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(WindowLayout, FileDialogSettings) {
  // Labels and patterns alternate, separated by bars, so this text holds three pairs. Both dialogs
  // must carry the same text, with the SHP pair first.
  const QString filter = QStringLiteral("SHP files|*.shp|MIX files|*.mix|All files|*.*");
  const TFileDialog& open = editor->OpenDialog1;
  EXPECT_EQ(open.Title, QStringLiteral("Open SHP file"));
  EXPECT_EQ(open.Filter, filter);
  EXPECT_FALSE(open.IsSaveDialog);
  EXPECT_TRUE(open.HideReadOnly);
  EXPECT_TRUE(open.PathMustExist);
  EXPECT_TRUE(open.FileMustExist);
  EXPECT_TRUE(open.EnableSizing);
  EXPECT_FALSE(open.OverwritePrompt);

  // Differs from the open dialog in its title and in four flags: IsSaveDialog and OverwritePrompt
  // are on here, FileMustExist and PathMustExist are off.
  const TFileDialog& save = editor->SaveDialog1;
  EXPECT_EQ(save.Title, QStringLiteral("Save SHP file"));
  EXPECT_EQ(save.Filter, filter);
  EXPECT_TRUE(save.IsSaveDialog);
  EXPECT_TRUE(save.OverwritePrompt);
  EXPECT_TRUE(save.HideReadOnly);
  EXPECT_TRUE(save.EnableSizing);
  EXPECT_FALSE(save.FileMustExist);
  EXPECT_FALSE(save.PathMustExist);
}

TEST_F(WindowLayout, TabVisitsTheEditableControlsInDesignedOrderSkippingDisabledOnes) {
  ShowActive();
  // Returns presses + 1 names, because the starting control is recorded before the first key.
  // Setting the focus to cboPalette each time makes a second run independent of where the first
  // one ended.
  auto visit = [this](int presses) {
    editor->cboPalette->setFocus(Qt::TabFocusReason);
    QStringList order{FocusName(editor)};
    for (int i = 0; i < presses; ++i) {
      // The focus widget is looked up again for each press, as the previous Tab has moved it and
      // the key must go to the control that has it now.
      QTest::keyClick(editor->focusWidget(), Qt::Key_Tab);
      order << FocusName(editor);
    }
    return order;
  };
  // At start zoom-out and previous-frame are disabled.
  EXPECT_EQ(visit(6), QStringList({"cboPalette", "btnZoomIn", "txtZoom", "btnNextFrame", "txtFrame",
                                   "spnBrushSize", "cboPalette"}));
  // With both buttons enabled there are eight stops, so eight presses come back to cboPalette. The
  // first run had six stops and needed six presses, and in both the repeated last name proves that
  // the order wraps around.
  editor->btnZoomOut->setEnabled(true);
  editor->btnPrevFrame->setEnabled(true);
  EXPECT_EQ(visit(8),
            QStringList({"cboPalette", "btnZoomIn", "btnZoomOut", "txtZoom", "btnPrevFrame",
                         "btnNextFrame", "txtFrame", "spnBrushSize", "cboPalette"}));
}

TEST_F(WindowLayout, NoOtherControlTakesTheFocus) {
  const std::set<QWidget*> tabStops{editor->cboPalette, editor->btnZoomIn,    editor->btnZoomOut,
                                    editor->txtZoom,    editor->btnPrevFrame, editor->btnNextFrame,
                                    editor->txtFrame,   editor->spnBrushSize};
  for (QWidget* w : editor->ClientArea()->findChildren<QWidget*>()) {
    bool inside = false;
    // A widget counts as covered when it is a stop or lies inside one, like the edit within
    // spnBrushSize, whose own focus policy is not restricted here.
    for (QWidget* stop : tabStops) inside = inside || stop == w || stop->isAncestorOf(w);
    if (!inside) {
      // NoFocus rules out taking the focus by mouse click as well as by Tab, so clicking a panel,
      // a splitter or the frame view does not move the focus to it.
      EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << qPrintable(w->objectName());
    }
  }
}
