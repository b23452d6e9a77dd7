#pragma once
// Small widgets that give Qt the behaviour the editor's window is designed around: panels that
// align to an edge of their parent, splitters that collapse a side panel, paint boxes whose
// painting and pointer events go to the window's handlers, and a spin edit that can only be
// stepped.
#include <QFrame>
#include <QSpinBox>
#include <QWidget>
#include <functional>

#include "palette/Colour.h"

// Where a control sits in its parent: stuck to one edge (keeping its size across that edge), filling
// what the aligned controls leave, or placed where it was designed.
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
// in the box's own pixels and may lie outside it while a button holds the pointer.
class TPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TPaintBox(QWidget* parent);

  std::function<void(QPainter& painter, const QRect& clip)> OnPaint;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseDown;
  std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseUp;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A splitter between a side panel and the area that fills the rest: dragging it changes the side
// panel's width; a panel dragged to MinSize or less collapses to width 0.
class TSplitter : public QWidget {
  Q_OBJECT
public:
  TSplitter(QWidget* parent, QWidget* sidePanel);
  int MinSize = 30;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  int NewSideWidth(int globalX) const;
  QWidget* side_;
  bool dragging_ = false;
  int pressGlobalX_ = 0;
  int pressSideWidth_ = 0;
  int dragSideWidth_ = 0;
};

// A spin edit whose number is only stepped, with the arrows or the Up and Down keys; a typed
// character is refused with a beep.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TSpinEdit(QWidget* parent);
  std::function<void()> OnBeep;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};
