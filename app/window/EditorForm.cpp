// The window as designed: its controls, their places, texts and settings, the menu and dialogs,
// and the fitting of the palette selector into its strip.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "app/Controls.h"
#include "app/EditorApplication.h"
#include "app/PathParts.h"
#include "app/WindowFont.h"
#include "app/window/EditorFormUnit.h"

namespace {
const QString kFilter = QStringLiteral("SHP files|*.shp|MIX files|*.mix|All files|*.*");
const QColor kHeaderColour(0, 0, 128);

// The rows of the palette selector's drop-down list are 13 pixels high.
class TFixedRowHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 13);
  }
};

template <typename T>
T* Named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A section header: navy strip 16 high along the top of its panel, white text centred.
QLabel* HeaderLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Named(new QLabel(text, parent), name);
  label->resize(label->width(), 16);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, kHeaderColour);
  pal.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(pal);
  SetAlign(label, TAlign::Top);
  return label;
}

// A plain label that takes the size of its text.
QLabel* TextLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = Named(new QLabel(text, parent), name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// A label of fixed size whose text may change.
QLabel* FixedLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(geometry);
  return label;
}

TPanel* Panel(QWidget* parent, const char* name, QRect geometry, TBevel outer = TBevel::Raised) {
  auto* panel = Named(new TPanel(parent), name);
  panel->setGeometry(geometry);
  panel->SetBevels(outer);
  return panel;
}

TSpeedButton* SpeedButton(QWidget* parent, const char* name, QRect geometry, const char* glyph,
                          const QString& hint) {
  auto* button = Named(new TSpeedButton(parent), name);
  button->setGeometry(geometry);
  button->GroupIndex = 1;
  button->AllowAllUp = true;
  button->SetGlyph(LoadGlyph(QString::fromLatin1(glyph)));
  button->setToolTip(hint);
  return button;
}

TBitBtn* BitButton(QWidget* parent, const char* name, QRect geometry, const char* glyph,
                   const QString& hint, bool enabled) {
  auto* button = Named(new TBitBtn(parent), name);
  button->setGeometry(geometry);
  button->SetGlyph(LoadGlyph(QString::fromLatin1(glyph)));
  button->setToolTip(hint);
  button->setEnabled(enabled);
  return button;
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* edit = Named(new QLineEdit(text, parent), name);
  edit->setGeometry(geometry);
  edit->setReadOnly(true);
  return edit;
}
}  // namespace

TSHPEditor::TSHPEditor(TEditorPlatform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform) {
  setObjectName(QStringLiteral("SHPEditor"));
  setWindowTitle(QStringLiteral("Dravik's SHP Editor"));
  setFont(WindowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);

  BuildMenu();
  BuildControls();
  ConnectHandlers();
  BuildToolsMenu();
  BuildExtraMenus();

  OpenDialog1 = OpenFileDialog(QStringLiteral("Open SHP file"), kFilter);

  SaveDialog1.Title = QStringLiteral("Save SHP file");
  SaveDialog1.Filter = kFilter;
  SaveDialog1.OverwritePrompt = true;
  SaveDialog1.HideReadOnly = true;
  SaveDialog1.EnableSizing = true;
  SaveDialog1.IsSaveDialog = true;

  move(191, 110);
  resize(713, 434 + MainMenu1->heightForWidth(713));
}

TSHPEditor::~TSHPEditor() = default;

void TSHPEditor::BuildMenu() {
  MainMenu1 = Named(menuBar(), "MainMenu1");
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
  // A dropped-down menu is a window of its own, where a window's shortcut would not reach; the
  // editor has one window, and a modal dialog still keeps the key from it.
  Undo1->setShortcutContext(Qt::ApplicationShortcut);
  // Also bound to the window itself, so Ctrl+Z works whether or not the menu bar can be reached.
  addAction(Undo1);
  // Beyond the designed menu: Redo below Undo, with both keys in common use, reached the same way.
  Redo1 = Named(Edit1->addAction(QStringLiteral("&Redo")), "Redo1");
  Redo1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Redo1->setShortcutContext(Qt::ApplicationShortcut);
  addAction(Redo1);
  BuildSpriteMenu();
  BuildSaveShortcut();
}

void TSHPEditor::BuildControls() {
  auto* client = Named(new TPanel(this), "ClientArea");
  client->SetBevels(TBevel::None);
  client_ = client;
  setCentralWidget(client_);
  client_->resize(713, 434);

  // Left: palette header, selector strip, palette grid, active colours. Aligned controls are
  // placed in the order they are aligned, so the bottom box is aligned before the grid that
  // fills what is left.
  Panel1 = Panel(client_, "Panel1", {0, 0, 89, 434});
  SetAlign(Panel1, TAlign::Left);
  Label1 = HeaderLabel(Panel1, "Label1", QStringLiteral("Palette"));
  pnlPaletteSelector = Panel(Panel1, "pnlPaletteSelector", {1, 17, 87, 24}, TBevel::None);
  SetAlign(pnlPaletteSelector, TAlign::Top);
  cboPalette = Named(new QComboBox(pnlPaletteSelector), "cboPalette");
  cboPalette->setEditable(false);
  cboPalette->setItemDelegate(new TFixedRowHeight(cboPalette));
  cboPalette->setGeometry(4, 3, 129, 21);
  Panel5 = Panel(Panel1, "Panel5", {1, 344, 87, 89});
  SetAlign(Panel5, TAlign::Bottom);
  Panel6 = Panel(Panel1, "Panel6", {1, 41, 87, 303});
  Panel6->SetBevels(TBevel::None, TBevel::Lowered, 3);
  SetAlign(Panel6, TAlign::Client);
  cnvPalette = Named(new TPaintBox(Panel6), "cnvPalette");
  SetAlign(cnvPalette, TAlign::Client);

  Label4 = HeaderLabel(Panel5, "Label4", QStringLiteral("Active Colours"));
  Label5 = TextLabel(Panel5, "Label5", QStringLiteral("Left"), 8, 18);
  Label6 = TextLabel(Panel5, "Label6", QStringLiteral("Right"), 48, 18);
  pnlColourLeft = Panel(Panel5, "pnlColourLeft", {8, 32, 33, 25}, TBevel::Lowered);
  pnlColourRight = Panel(Panel5, "pnlColourRight", {48, 32, 33, 25}, TBevel::Lowered);
  lblColourLeft = FixedLabel(Panel5, "lblColourLeft", QStringLiteral("#0"), {8, 64, 33, 17});
  lblColourRight = FixedLabel(Panel5, "lblColourRight", QStringLiteral("#0"), {48, 64, 33, 17});

  // Right: tool buttons at the top; zoom, frames and brush size stacked up from the bottom.
  Panel2 = Panel(client_, "Panel2", {616, 0, 97, 434});
  Label2 = HeaderLabel(Panel2, "Label2", QStringLiteral("Tools"));
  btnPaint = SpeedButton(Panel2, "btnPaint", {8, 24, 33, 33}, "paintbrush",
                         QStringLiteral("normal brush"));
  btnColourPicker = SpeedButton(Panel2, "btnColourPicker", {48, 24, 33, 33}, "syringe",
                                QStringLiteral("colour picker"));
  btnFill = SpeedButton(Panel2, "btnFill", {8, 64, 33, 33}, "bucket", QStringLiteral("fill"));

  Panel4 = Panel(Panel2, "Panel4", {1, 346, 95, 87}, TBevel::None);
  SetAlign(Panel4, TAlign::Bottom);
  Panel7 = Panel(Panel2, "Panel7", {1, 259, 95, 87}, TBevel::None);
  SetAlign(Panel7, TAlign::Bottom);
  Panel8 = Panel(Panel2, "Panel8", {1, 206, 95, 53}, TBevel::None);
  SetAlign(Panel8, TAlign::Bottom);

  Label8 = HeaderLabel(Panel8, "Label8", QStringLiteral("Brush Size"));
  spnBrushSize = Named(new TSpinEdit(Panel8), "spnBrushSize");
  spnBrushSize->setGeometry(8, 24, 49, 22);
  spnBrushSize->setRange(1, 3);
  spnBrushSize->setSingleStep(1);
  spnBrushSize->setValue(1);

  Label7 = HeaderLabel(Panel7, "Label7", QStringLiteral("Frames"));
  txtFrame = ReadOnlyEdit(Panel7, "txtFrame", QStringLiteral("1/1"), {8, 24, 49, 21});
  btnPrevFrame = BitButton(Panel7, "btnPrevFrame", {8, 48, 33, 33}, "previous",
                           QStringLiteral("previous frame"), false);
  btnNextFrame = BitButton(Panel7, "btnNextFrame", {48, 48, 33, 33}, "next",
                           QStringLiteral("next frame"), true);

  Label3 = HeaderLabel(Panel4, "Label3", QStringLiteral("Zoom"));
  txtZoom = ReadOnlyEdit(Panel4, "txtZoom", QStringLiteral("1:1"), {8, 24, 73, 21});
  btnZoomIn =
      BitButton(Panel4, "btnZoomIn", {8, 48, 33, 33}, "zoom_in", QStringLiteral("zoom in"), true);
  btnZoomOut = BitButton(Panel4, "btnZoomOut", {48, 48, 33, 33}, "zoom_out",
                         QStringLiteral("zoom out"), false);

  // Centre: the splitters beside the side panels and the scroll box with the frame view.
  Splitter1 = Named(new TSplitter(client_, Panel1), "Splitter1");
  Splitter1->setGeometry(89, 0, 5, 434);
  SetAlign(Splitter1, TAlign::Left);
  SetAlign(Panel2, TAlign::Right);
  Splitter2 = Named(new TSplitter(client_, Panel2), "Splitter2");
  Splitter2->setGeometry(611, 0, 5, 434);
  SetAlign(Splitter2, TAlign::Right);
  ScrollBox1 = Named(new QScrollArea(client_), "ScrollBox1");
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  imgEdit = Named(new TPaintBox(nullptr), "imgEdit");
  imgEdit->resize(129, 60);
  ScrollBox1->setWidget(imgEdit);
  imgEdit->move(0, 0);
  SetAlign(ScrollBox1, TAlign::Client);
  LayoutAligned(client_);

  // Keyboard focus: only these controls take it by Tab, panel by panel, in this order.
  const std::array<QWidget*, 8> tabOrder{cboPalette,   btnZoomIn,    btnZoomOut, txtZoom,
                                         btnPrevFrame, btnNextFrame, txtFrame,   spnBrushSize};
  for (QWidget* w : client_->findChildren<QWidget*>()) {
    const bool tabStop = std::find(tabOrder.begin(), tabOrder.end(), w) != tabOrder.end();
    if (!tabStop && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
      w->setFocusPolicy(Qt::NoFocus);
  }
  for (size_t i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

void TSHPEditor::ConnectHandlers() {
  // Every handler runs through RunGuarded: a failure is shown and the editor goes on.
  connect(Open1, &QAction::triggered, this, Guarded(&TSHPEditor::Open1Click));
  connect(SaveAs1, &QAction::triggered, this, Guarded(&TSHPEditor::SaveAs1Click));
  connect(Exit1, &QAction::triggered, this, Guarded(&TSHPEditor::Exit1Click));
  connect(Undo1, &QAction::triggered, this, Guarded(&TSHPEditor::Undo1Click));
  connect(Redo1, &QAction::triggered, this, Guarded(&TSHPEditor::Redo1Click));
  // The palette selector's open list is a window of its own; Ctrl+Z reaches Undo from there too.
  cboPalette->view()->addAction(Undo1);
  cboPalette->view()->addAction(Redo1);
  // Line edits and spin boxes would take Ctrl+Z as their own undo; the editor's Undo has it.
  PassShortcutThrough(Undo1->shortcut());
  for (const QKeySequence& keys : Redo1->shortcuts()) PassShortcutThrough(keys);

  pnlPaletteSelector->OnResize = Guarded(&TSHPEditor::pnlPaletteSelectorResize);
  connect(cboPalette, qOverload<int>(&QComboBox::activated), this,
          Guarded(&TSHPEditor::cboPaletteClick));
  cnvPalette->OnPaint = [this](QPainter& p, const QRect& clip) {
    RunGuarded([&] { cnvPalettePaint(p, clip); });
  };
  cnvPalette->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    RunGuarded([&] { cnvPaletteMouseUp(b, s, x, y); });
  };

  // The group state is the buttons' own; the handler runs on every click, down or up.
  connect(btnPaint, &QToolButton::clicked, this, Guarded(&TSHPEditor::btnPaintClick));
  connect(btnColourPicker, &QToolButton::clicked, this, Guarded(&TSHPEditor::btnColourPickerClick));
  connect(btnFill, &QToolButton::clicked, this, Guarded(&TSHPEditor::btnFillClick));
  connect(spnBrushSize, qOverload<int>(&QSpinBox::valueChanged), this,
          Guarded(&TSHPEditor::spnBrushSizeChange));
  spnBrushSize->OnBeep = [this] { platform_.Beep(); };

  connect(btnPrevFrame, &QPushButton::clicked, this, Guarded(&TSHPEditor::btnPrevFrameClick));
  connect(btnNextFrame, &QPushButton::clicked, this, Guarded(&TSHPEditor::btnNextFrameClick));
  connect(btnZoomIn, &QPushButton::clicked, this, Guarded(&TSHPEditor::btnZoomInClick));
  connect(btnZoomOut, &QPushButton::clicked, this, Guarded(&TSHPEditor::btnZoomOutClick));
  imgEdit->OnPaint = [this](QPainter& p, const QRect& clip) {
    RunGuarded([&] { imgEditPaint(p, clip); });
  };
  imgEdit->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    RunGuarded([&] { imgEditMouseDown(b, s, x, y); });
  };
  imgEdit->OnMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) {
    RunGuarded([&] { imgEditMouseMove(s, x, y); });
  };
  imgEdit->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
    RunGuarded([&] { imgEditMouseUp(b, s, x, y); });
  };
  ConnectSpriteMenu();
  ConnectSaveShortcut();
}

void TSHPEditor::PassShortcutThrough(const QKeySequence& keys) {
  (new TShortcutPassThrough(keys, this))->Watch(this);
}

void TSHPEditor::pnlPaletteSelectorResize() {
  if (pnlPaletteSelector->width() < 20 || pnlPaletteSelector->height() < 14) {
    cboPalette->setVisible(false);
    return;
  }
  const QRect client = pnlPaletteSelector->ClientRect();
  cboPalette->resize(client.width() - 2 * cboPalette->x(), cboPalette->height());
  cboPalette->resize(cboPalette->width(), client.height() - 2 * cboPalette->y());
  // Hidden only because its strip was too small: once the strip is large enough, it is back.
  cboPalette->setVisible(true);
}

void TSHPEditor::PointDialogsAt(const QString& fileName) {
  // First: fileName may be the save dialog's own FileName, which the last line cuts to a name.
  documentFile_ = fileName;
  OpenDialog1.InitialDir = FolderOf(fileName);
  SaveDialog1.InitialDir = FolderOf(fileName);
  SaveDialog1.FileName = NameOf(fileName);
}
