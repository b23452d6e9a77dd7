// The window as designed: its controls, their places, texts and settings, the menu and dialogs.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "app/Controls.h"
#include "app/EditorFormUnit.h"

namespace {
// Pairs of a description and a pattern, all separated by bars; both dialogs share them.
const QString kFilter = QStringLiteral("SHP files|*.shp|MIX files|*.mix|All files|*.*");

// The top alignment replaces x, y and w at once with the strip the parent has free; only the
// height of 16 lasts. Headers must therefore be made before other top-aligned siblings that belong
// below them.
QLabel* HeaderLabel(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, 16);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A label does not paint its background by itself; without this the navy Window colour would not
  // show.
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 128));
  pal.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(pal);
  SetAlign(label, TAlign::Top);
  return label;
}

// A new TPanel has a raised outer bevel, so callers that want a flat one must call SetBevels
// afterwards.
TPanel* Panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = new TPanel(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(x, y, w, h);
  return panel;
}

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <typename T>
T* Named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}
}  // namespace

TSHPEditor::TSHPEditor(TEditorPlatform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform) {
  setObjectName(QStringLiteral("SHPEditor"));
  setWindowTitle(QStringLiteral("Dravik's SHP Editor"));
  BuildMenu();
  BuildControls();
  // Last, because it dereferences the controls and actions made above. It also means that setting
  // start values and laying out during construction reaches no handler.
  ConnectHandlers();

  OpenDialog1.Title = QStringLiteral("Open SHP file");
  OpenDialog1.Filter = kFilter;
  OpenDialog1.HideReadOnly = true;
  OpenDialog1.PathMustExist = true;
  OpenDialog1.FileMustExist = true;
  OpenDialog1.EnableSizing = true;

  SaveDialog1.Title = QStringLiteral("Save SHP file");
  SaveDialog1.Filter = kFilter;
  SaveDialog1.OverwritePrompt = true;
  SaveDialog1.HideReadOnly = true;
  SaveDialog1.EnableSizing = true;
  SaveDialog1.IsSaveDialog = true;

  move(191, 110);
  // The menu bar takes its height from the window, so it is added to leave the central area its
  // designed 713 by 434.
  resize(713, 434 + menuBar()->sizeHint().height());
}

TSHPEditor::~TSHPEditor() = default;

void TSHPEditor::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = Named(MainMenu1->addMenu(QStringLiteral("&File")), "File1");
  New1 = Named(File1->addAction(QStringLiteral("&New")), "New1");
  New1->setEnabled(false);
  Open1 = Named(File1->addAction(QStringLiteral("&Open")), "Open1");
  SaveAs1 = Named(File1->addAction(QStringLiteral("&Save As")), "SaveAs1");
  N1 = Named(File1->addSeparator(), "N1");
  Exit1 = Named(File1->addAction(QStringLiteral("E&xit")), "Exit1");
  Edit1 = Named(MainMenu1->addMenu(QStringLiteral("&Edit")), "Edit1");
  Undo1 = Named(Edit1->addAction(QStringLiteral("&Undo")), "Undo1");
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  // Works wherever the focus is in the window, unless the focused widget claims Ctrl+Z first,
  // which is what TShortcutPassThrough is there to prevent.
  Undo1->setShortcutContext(Qt::WindowShortcut);
}

// The order of the SetAlign calls is part of the design: on each edge the control aligned first
// lies outermost. Many of the geometries given here are what the layout arrives at by itself; for
// aligned controls just the size across the edge is binding.
void TSHPEditor::BuildControls() {
  auto* client = new TPanel(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->SetBevels(TBevel::None);
  client_ = client;
  setCentralWidget(client_);
  // The window has not laid out its central widget yet, so the size is set by hand for the
  // children to be aligned against.
  client_->resize(713, 434);

  // Left: palette header, selector strip, palette grid, active colours.
  Panel1 = Panel(client_, "Panel1", 0, 0, 89, 434);
  SetAlign(Panel1, TAlign::Left);
  Label1 = Named(HeaderLabel(Panel1, QStringLiteral("Palette"), 1, 1, 87), "Label1");
  pnlPaletteSelector = Panel(Panel1, "pnlPaletteSelector", 1, 17, 87, 24);
  pnlPaletteSelector->SetBevels(TBevel::None);
  SetAlign(pnlPaletteSelector, TAlign::Top);
  cboPalette = Named(new QComboBox(pnlPaletteSelector), "cboPalette");
  // Wider than its panel of 87 as designed; pnlPaletteSelectorResize fits it when the panel gets a
  // resize event.
  cboPalette->setGeometry(4, 3, 129, 21);
  Panel5 = Panel(Panel1, "Panel5", 1, 344, 87, 89);
  // Inside the one-pixel bevel of Panel1 this puts the top at 433 - 89 = 344. The header and the
  // selector end at 41, which leaves 344 - 41 = 303 for Panel6.
  SetAlign(Panel5, TAlign::Bottom);
  Panel6 = Panel(Panel1, "Panel6", 1, 41, 87, 303);
  // The border of 3 and the inner bevel make an inset of 4, which gives the palette grid its 79 by
  // 295.
  Panel6->SetBevels(TBevel::None, TBevel::Lowered, 3);
  SetAlign(Panel6, TAlign::Client);
  cnvPalette = Named(new TPaintBox(Panel6), "cnvPalette");
  cnvPalette->setGeometry(4, 4, 79, 295);
  SetAlign(cnvPalette, TAlign::Client);
  Label4 = Named(HeaderLabel(Panel5, QStringLiteral("Active Colours"), 1, 1, 85), "Label4");
  Label5 = Named(new QLabel(QStringLiteral("Left"), Panel5), "Label5");
  Label5->setGeometry(8, 18, 18, 13);
  Label6 = Named(new QLabel(QStringLiteral("Right"), Panel5), "Label6");
  Label6->setGeometry(48, 18, 25, 13);
  pnlColourLeft = Panel(Panel5, "pnlColourLeft", 8, 32, 33, 25);
  pnlColourLeft->SetBevels(TBevel::Lowered);
  pnlColourRight = Panel(Panel5, "pnlColourRight", 48, 32, 33, 25);
  pnlColourRight->SetBevels(TBevel::Lowered);
  lblColourLeft = Named(new QLabel(QStringLiteral("#0"), Panel5), "lblColourLeft");
  lblColourLeft->setGeometry(8, 64, 33, 17);
  lblColourRight = Named(new QLabel(QStringLiteral("#0"), Panel5), "lblColourRight");
  lblColourRight->setGeometry(48, 64, 33, 17);

  // Right: tools, then brush size, frames and zoom stacked from the bottom.
  Panel2 = Panel(client_, "Panel2", 616, 0, 97, 434);
  Label2 = Named(HeaderLabel(Panel2, QStringLiteral("Tools"), 1, 1, 95), "Label2");
  // The tool buttons have no alignment, so they keep these places in Panel2 whatever its size.
  auto speedButton = [this](const char* name, int x, int y, const QString& hint) {
    auto* b = Named(new QToolButton(Panel2), name);
    b->setGeometry(x, y, 33, 33);
    b->setCheckable(true);
    b->setToolTip(hint);
    return b;
  };
  btnPaint = speedButton("btnPaint", 8, 24, QStringLiteral("normal brush"));
  btnColourPicker = speedButton("btnColourPicker", 48, 24, QStringLiteral("colour picker"));
  btnFill = speedButton("btnFill", 8, 64, QStringLiteral("fill"));

  Panel4 = Panel(Panel2, "Panel4", 1, 346, 95, 87);
  Panel4->SetBevels(TBevel::None);
  // The three lower panels stack upwards in the order they are aligned: Panel4 at 433 - 87 = 346,
  // Panel7 at 346 - 87 = 259, Panel8 at 259 - 53 = 206. Swapping the calls would swap the panels.
  SetAlign(Panel4, TAlign::Bottom);
  Panel7 = Panel(Panel2, "Panel7", 1, 259, 95, 87);
  Panel7->SetBevels(TBevel::None);
  SetAlign(Panel7, TAlign::Bottom);
  Panel8 = Panel(Panel2, "Panel8", 1, 206, 95, 53);
  Panel8->SetBevels(TBevel::None);
  SetAlign(Panel8, TAlign::Bottom);

  Label8 = Named(HeaderLabel(Panel8, QStringLiteral("Brush Size"), 0, 0, 95), "Label8");
  spnBrushSize = Named(new TSpinEdit(Panel8), "spnBrushSize");
  spnBrushSize->setGeometry(8, 24, 49, 22);
  // A spin box holds its value within the range, so neither stepping nor setValue can leave 1 to
  // 3.
  spnBrushSize->setRange(1, 3);
  spnBrushSize->setValue(1);
  spnBrushSize->setSingleStep(1);

  Label7 = Named(HeaderLabel(Panel7, QStringLiteral("Frames"), 0, 0, 95), "Label7");
  txtFrame = Named(new QLineEdit(QStringLiteral("1/1"), Panel7), "txtFrame");
  txtFrame->setGeometry(8, 24, 49, 21);
  txtFrame->setReadOnly(true);
  auto bitButton = [](QWidget* parent, const char* name, int x, int y, const QString& hint) {
    auto* b = Named(new QPushButton(parent), name);
    b->setGeometry(x, y, 33, 33);
    b->setToolTip(hint);
    return b;
  };
  btnPrevFrame = bitButton(Panel7, "btnPrevFrame", 8, 48, QStringLiteral("previous frame"));
  // Matches the starting text 1/1: there is no frame before the first.
  btnPrevFrame->setEnabled(false);
  btnNextFrame = bitButton(Panel7, "btnNextFrame", 48, 48, QStringLiteral("next frame"));

  Label3 = Named(HeaderLabel(Panel4, QStringLiteral("Zoom"), 0, 0, 95), "Label3");
  txtZoom = Named(new QLineEdit(QStringLiteral("1:1"), Panel4), "txtZoom");
  txtZoom->setGeometry(8, 24, 73, 21);
  txtZoom->setReadOnly(true);
  btnZoomIn = bitButton(Panel4, "btnZoomIn", 8, 48, QStringLiteral("zoom in"));
  btnZoomOut = bitButton(Panel4, "btnZoomOut", 48, 48, QStringLiteral("zoom out"));
  btnZoomOut->setEnabled(false);

  // Centre: the splitters and the scroll box with the frame view.
  Splitter1 = Named(new TSplitter(client_, Panel1), "Splitter1");
  Splitter1->setGeometry(89, 0, 5, 434);
  SetAlign(Splitter1, TAlign::Left);
  // Before Splitter2 for the same reason: the panel goes to 713 - 97 = 616 and the splitter to 616
  // - 5 = 611.
  SetAlign(Panel2, TAlign::Right);
  Splitter2 = Named(new TSplitter(client_, Panel2), "Splitter2");
  Splitter2->setGeometry(611, 0, 5, 434);
  SetAlign(Splitter2, TAlign::Right);
  ScrollBox1 = Named(new QScrollArea(client_), "ScrollBox1");
  // The frame view keeps the size it is given, and scroll bars appear when that exceeds the
  // visible area.
  ScrollBox1->setWidgetResizable(false);
  // Made without a parent because setWidget below takes it over and the scroll area then owns it.
  imgEdit = Named(new TPaintBox(nullptr), "imgEdit");
  imgEdit->resize(129, 60);
  ScrollBox1->setWidget(imgEdit);
  // Gets what is left between the splitters, 94 to 611, so 517 wide. Being the Client control it
  // is also what TSplitter measures to limit a drag.
  SetAlign(ScrollBox1, TAlign::Client);
  LayoutAligned(client_);
}

// The Qt connections name the window as context and so end with it. The std::function members are
// plain callbacks that capture the window, so they must not be called once it is gone.
void TSHPEditor::ConnectHandlers() {
  connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
  connect(SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  connect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
  pnlPaletteSelector->OnResize = [this] { pnlPaletteSelectorResize(); };
  // The activated signal comes only from a choice by the user; setting the index in code does not
  // run the handler.
  connect(cboPalette, qOverload<int>(&QComboBox::activated), this, [this](int) { cboPaletteClick(); });
  cnvPalette->OnPaint = [this](QPainter& p, const QRect& clip) { cnvPalettePaint(p, clip); };
  cnvPalette->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    cnvPaletteMouseUp(b, s, x, y);
  };
  // One exclusive group in which all may be up: a click that presses a button raises the others;
  // a click on the button that is down raises it. The handler runs on every click.
  const std::array<QToolButton*, 3> group{btnPaint, btnColourPicker, btnFill};
  for (QToolButton* button : group) {
    // The array is copied into the lambda, as the local one is gone by the time of a click. Qt has
    // already toggled the button, so checked is its new state. Raising the others with setChecked
    // emits no clicked signal and cannot run their handlers.
    connect(button, &QToolButton::clicked, this, [this, button, group](bool checked) {
      if (checked)
        for (QToolButton* other : group)
          if (other != button) other->setChecked(false);
      if (button == btnPaint) btnPaintClick();
      else if (button == btnColourPicker) btnColourPickerClick();
      else btnFillClick();
    });
  }
  // Unlike activated above, valueChanged is also emitted when code sets a different value, so the
  // handler must cope with changes the user did not make.
  connect(spnBrushSize, qOverload<int>(&QSpinBox::valueChanged), this, [this](int) { spnBrushSizeChange(); });
  spnBrushSize->OnBeep = [this] { platform_.Beep(); };
  connect(btnPrevFrame, &QPushButton::clicked, this, [this] { btnPrevFrameClick(); });
  connect(btnNextFrame, &QPushButton::clicked, this, [this] { btnNextFrameClick(); });
  connect(btnZoomIn, &QPushButton::clicked, this, [this] { btnZoomInClick(); });
  connect(btnZoomOut, &QPushButton::clicked, this, [this] { btnZoomOutClick(); });
  imgEdit->OnPaint = [this](QPainter& p, const QRect& clip) { imgEditPaint(p, clip); };
  imgEdit->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    imgEditMouseDown(b, s, x, y);
  };
  // The paint box tracks the mouse, so this also runs while no button is held; the handler gets no
  // button and has to know by itself whether a stroke is under way.
  imgEdit->OnMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) { imgEditMouseMove(s, x, y); };
  imgEdit->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    imgEditMouseUp(b, s, x, y);
  };
}

void TSHPEditor::pnlPaletteSelectorResize() {
  if (pnlPaletteSelector->width() < 20 || pnlPaletteSelector->height() < 14) {
    cboPalette->setVisible(false);
    return;
  }
  const QRect client = pnlPaletteSelector->ClientRect();
  // The box's own x and y serve as margins on both sides. For a selector of 87 by 24 at (4, 3)
  // this gives 87 - 8 = 79 wide and, in the next step, 24 - 6 = 18 high.
  cboPalette->resize(client.width() - 2 * cboPalette->x(), cboPalette->height());
  cboPalette->resize(cboPalette->width(), client.height() - 2 * cboPalette->y());
}
