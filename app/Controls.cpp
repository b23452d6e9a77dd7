#include "app/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QVariant>
#include <algorithm>

namespace {
const char* const kAlignProperty = "shpAlign";
const char* const kAlignOrderProperty = "shpAlignOrder";
int nextAlignOrder = 0;

QRect ClientRectOf(const QWidget* parent) {
  if (auto* panel = qobject_cast<const TPanel*>(parent)) return panel->ClientRect();
  return parent->rect();
}
}  // namespace

void SetAlign(QWidget* control, TAlign align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
  control->setProperty(kAlignOrderProperty, nextAlignOrder++);
  if (control->parentWidget()) LayoutAligned(control->parentWidget());
}

TAlign AlignOf(const QWidget* control) {
  const QVariant v = control->property(kAlignProperty);
  return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::None;
}

void LayoutAligned(QWidget* parent) {
  std::vector<QWidget*> aligned;
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && AlignOf(w) != TAlign::None) aligned.push_back(w);
  }
  std::stable_sort(aligned.begin(), aligned.end(), [](QWidget* a, QWidget* b) {
    return a->property(kAlignOrderProperty).toInt() < b->property(kAlignOrderProperty).toInt();
  });
  QRect area = ClientRectOf(parent);
  int top = area.top(), bottom = area.top() + area.height();
  int left = area.left(), right = area.left() + area.width();
  auto pass = [&](TAlign which) {
    for (QWidget* w : aligned) {
      if (AlignOf(w) != which) continue;
      switch (which) {
        case TAlign::Top:
          w->setGeometry(left, top, std::max(0, right - left), w->height());
          top += w->height();
          break;
        case TAlign::Bottom:
          bottom -= w->height();
          w->setGeometry(left, bottom, std::max(0, right - left), w->height());
          break;
        case TAlign::Left:
          w->setGeometry(left, top, w->width(), std::max(0, bottom - top));
          left += w->width();
          break;
        case TAlign::Right:
          right -= w->width();
          w->setGeometry(right, top, w->width(), std::max(0, bottom - top));
          break;
        case TAlign::Client:
          w->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
          break;
        case TAlign::None:
          break;
      }
    }
  };
  pass(TAlign::Top);
  pass(TAlign::Bottom);
  pass(TAlign::Left);
  pass(TAlign::Right);
  pass(TAlign::Client);
}

// --- TPanel ---------------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::SetBevels(TBevel outer, TBevel inner, int borderWidth) {
  outer_ = outer;
  inner_ = inner;
  borderWidth_ = borderWidth;
  LayoutAligned(this);
  update();
}

QRect TPanel::ClientRect() const {
  int inset = borderWidth_;
  if (outer_ != TBevel::None) inset += 1;
  if (inner_ != TBevel::None) inset += 1;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::SetColour(TColor colour) {
  colour_ = colour;
  hasColour_ = true;
  update();
}

void TPanel::SetHint(const QString& hint) {
  hint_ = hint;
  ApplyToolTip();
}

void TPanel::SetShowHint(bool show) {
  showHint_ = show;
  ApplyToolTip();
}

void TPanel::ApplyToolTip() { setToolTip(showHint_ ? hint_ : QString()); }

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  LayoutAligned(this);
  if (OnResize) OnResize();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = hasColour_ ? QColor(RedOf(colour_), GreenOf(colour_), BlueOf(colour_))
                                 : palette().color(QPalette::Button);
  p.fillRect(rect(), face);
  auto bevel = [&](QRect r, TBevel kind) {
    if (kind == TBevel::None) return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor tl = kind == TBevel::Raised ? light : dark;
    const QColor br = kind == TBevel::Raised ? dark : light;
    p.setPen(tl);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(br);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  };
  QRect r = rect();
  bevel(r, outer_);
  if (outer_ != TBevel::None) r.adjust(1, 1, -1, -1);
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  bevel(r, inner_);
}

// --- TPaintBox ------------------------------------------------------------------------------------

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!OnPaint) return;
  QPainter painter(this);
  painter.setClipRect(event->rect());
  OnPaint(painter, event->rect());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

// --- TSplitter ------------------------------------------------------------------------------------

TSplitter::TSplitter(QWidget* parent, QWidget* sidePanel) : QWidget(parent), side_(sidePanel) {
  setCursor(Qt::SplitHCursor);
}

int TSplitter::NewSideWidth(int globalX) const {
  const int delta = globalX - pressGlobalX_;
  // A left-aligned panel grows when the splitter moves right; a right-aligned one shrinks.
  int width = AlignOf(side_) == TAlign::Right ? pressSideWidth_ - delta : pressSideWidth_ + delta;
  if (width <= MinSize) width = 0;
  return width;
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressGlobalX_ = event->globalPosition().toPoint().x();
  pressSideWidth_ = side_->width();
  dragSideWidth_ = pressSideWidth_;
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  dragSideWidth_ = NewSideWidth(event->globalPosition().toPoint().x());
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  const int width = NewSideWidth(event->globalPosition().toPoint().x());
  side_->resize(width, side_->height());
  if (parentWidget()) LayoutAligned(parentWidget());
}

void TSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
}

// --- TSpinEdit ------------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      QSpinBox::keyPressEvent(event);
      return;
    default:
      break;
  }
  if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    if (OnBeep) OnBeep();
    event->accept();
    return;
  }
  event->ignore();
}
