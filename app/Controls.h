#pragma once
// Small widgets that give Qt the behaviour the editor's window is designed around: panels that
// align to an edge of their parent, splitters that collapse a side panel, paint boxes whose
// painting and pointer events go to the window's handlers, a spin edit that can only be stepped,
// buttons that show a glyph bitmap, and a filter that keeps a shortcut away from the widgets that
// would otherwise consume it.
#include <QFrame>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "palette/Colour.h"

// Where a control sits in its parent: stuck to one edge (keeping its size across that edge),
// filling what the aligned controls leave, or placed where it was designed.
enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Sets a control's alignment; LayoutAligned places the aligned children of a parent in the order
// they were aligned, top and bottom first, then left and right, then the one that fills the rest.
void SetAlign(QWidget* control, TAlign align);
TAlign AlignOf(const QWidget* control);
void LayoutAligned(QWidget* parent);

enum class TBevel { None, Lowered, Raised };

// A panel: bevels, a border, a background colour and a hint that can be switched on and off.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent);

  void SetBevels(TBevel outer, TBevel inner = TBevel::None, int borderWidth = 0);
  QRect ClientRect() const;  // the area inside the bevels and border, in panel coordinates

  void SetColour(TColor colour);
  TColor Colour() const { return colour_; }
  bool HasColour() const { return hasColour_; }  // false until the first SetColour

  void SetHint(const QString& hint);
  void SetShowHint(bool show);
  QString Hint() const { return hint_; }
  bool ShowHint() const { return showHint_; }

  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyToolTip();
  TBevel outer_ = TBevel::Raised;
  TBevel inner_ = TBevel::None;
  int borderWidth_ = 0;
  TColor colour_ = 0;
  bool hasColour_ = false;
  QString hint_;
  bool showHint_ = false;
};

// A paint box: draws nothing itself; its paint and pointer events go to the window. Positions are
// in the box's own pixels and may lie outside it while a button holds the pointer. Every button
// holds the pointer for the length of its press, so a press always ends with its release.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent);

  std::function<void(QPainter& painter, const QRect& clip)> OnPaint;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
      OnMouseDown;
  std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A splitter between a side panel and the control that fills the rest. While it is dragged a
// pattern line shows where it will go; on release the side panel takes its new width. A panel
// dragged to MinSize or less collapses to width 0, and the filling control keeps at least MinSize.
class TSplitter : public QWidget {
  Q_OBJECT
 public:
  TSplitter(QWidget* parent, QWidget* sidePanel);
  int MinSize = 30;
  QWidget* SidePanel() const { return side_; }
  bool Dragging() const { return dragging_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int NewSideWidth(int globalX) const;
  void ShowLine(int sideWidth);
  QWidget* side_;
  QWidget* line_ = nullptr;
  bool dragging_ = false;
  int pressGlobalX_ = 0;
  int pressSideWidth_ = 0;
  int maxSideWidth_ = 0;
};

// A spin edit whose number is only stepped, with the arrows or the Up and Down keys; a typed
// character, a deletion or a paste is refused, typing with a beep.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent);
  std::function<void()> OnBeep;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

// A button glyph: the bitmap with its background (the colour of its bottom-left pixel) made
// transparent, and the embossed look it takes when its button is disabled.
class TGlyph {
 public:
  TGlyph() = default;
  explicit TGlyph(const QImage& bitmap);
  bool IsNull() const { return normal_.isNull(); }
  QSize Size() const { return normal_.size(); }
  const QPixmap& Normal() const { return normal_; }
  // The dark pixels of the glyph in `shadow`, over the same shape one pixel lower right in
  // `highlight`, everything else transparent.
  QPixmap Disabled(const QColor& highlight, const QColor& shadow) const;

 private:
  QImage bitmap_;
  QPixmap normal_;
};

// Loads a glyph from the editor's resources (":/glyphs/NAME.bmp").
TGlyph LoadGlyph(const QString& name);

// A speed button: shows a glyph, never takes the keyboard focus, and with a non-zero GroupIndex
// belongs to an exclusive group of its siblings: pressing one raises the others, and when
// AllowAllUp is set, clicking the one that is down raises it. Every click emits clicked().
class TSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent);
  int GroupIndex = 0;
  bool AllowAllUp = false;
  void SetGlyph(const TGlyph& glyph);
  const TGlyph& Glyph() const { return glyph_; }

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TGlyph glyph_;
};

// A bitmap button: a push button that shows a glyph at its own size in its middle.
class TBitBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit TBitBtn(QWidget* parent);
  void SetGlyph(const TGlyph& glyph);
  const TGlyph& Glyph() const { return glyph_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TGlyph glyph_;
};

// Lets a shortcut through widgets that claim its keys for themselves: line edits and spin boxes
// take Ctrl+Z as their own undo. Watching a widget makes it and all its descendants give the key
// sequence up to the window's shortcut.
class TShortcutPassThrough : public QObject {
  Q_OBJECT
 public:
  TShortcutPassThrough(const QKeySequence& sequence, QObject* parent);
  void Watch(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QKeySequence sequence_;
};
