/*
 * Aligns controls to the edges of their parent and gives small Qt widgets their own painting and
 * input. An alignment is kept in dynamic properties of the widget, so plain Qt widgets can be
 * aligned too. SetAlign on a control with a parent, a panel's resize or bevel change, and the end
 * of a splitter drag lead to LayoutAligned, which deals out the parent's area edge by edge. Events
 * leave through std::function members that are tested before the call, so an unset one is skipped.
 * Both button classes draw their glyph through DrawGlyph.
 */
#include "app/Controls.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVariant>
#include <QtMath>
#include <algorithm>
#include <climits>

namespace {
const char* const kAlignProperty = "shpAlign";
const char* const kAlignOrderProperty = "shpAlignOrder";
// One counter serves all parents; only the relative order among siblings matters, so gaps in the
// numbers do no harm.
int nextAlignOrder = 0;

// A panel offers the area inside its bevels and border; another kind of parent offers its whole
// rectangle.
QRect ClientRectOf(const QWidget* parent) {
  if (auto* panel = qobject_cast<const TPanel*>(parent)) return panel->ClientRect();
  return parent->rect();
}
}  // namespace

// Setting an alignment again gives the control a new order number, so it moves behind the siblings
// already on that edge. The parent is laid out at once; without a parent the properties just wait
// for a later layout.
void SetAlign(QWidget* control, TAlign align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
  control->setProperty(kAlignOrderProperty, nextAlignOrder++);
  if (control->parentWidget()) LayoutAligned(control->parentWidget());
}

// A control that was never aligned has no such property, and the invalid variant reads as None.
TAlign AlignOf(const QWidget* control) {
  const QVariant v = control->property(kAlignProperty);
  return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::None;
}

// Each placed control takes its strip off the remaining area, so a later one on the same edge lies
// further in. Visibility is not looked at: a hidden control still takes its space. Giving a child
// panel a new size leads to its own resizeEvent, which lays out its children in turn.
void LayoutAligned(QWidget* parent) {
  std::vector<QWidget*> aligned;
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && AlignOf(w) != TAlign::None) aligned.push_back(w);
  }
  // Children come in stacking order, which raise() changes, so the order of alignment is restored
  // from the property.
  std::stable_sort(aligned.begin(), aligned.end(), [](QWidget* a, QWidget* b) {
    return a->property(kAlignOrderProperty).toInt() < b->property(kAlignOrderProperty).toInt();
  });
  QRect area = ClientRectOf(parent);
  // Bottom and right are exclusive here, one past the last pixel, unlike QRect::bottom() and
  // right(), so differences give sizes directly.
  int top = area.top(), bottom = area.top() + area.height();
  int left = area.left(), right = area.left() + area.width();
  auto pass = [&](TAlign which) {
    for (QWidget* w : aligned) {
      if (AlignOf(w) != which) continue;
      switch (which) {
        case TAlign::Top:
          // The size across the edge is the control's own. The size along it is held at 0 when the
          // strips have used up more than the parent has.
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
  // This pass does not shrink the area, so several Client controls would all get the same
  // rectangle.
  pass(TAlign::Client);
}

// --- TPanel --------------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

// The client area can change here without a resize event, so the children are laid out explicitly.
void TPanel::SetBevels(TBevel outer, TBevel inner, int borderWidth) {
  outer_ = outer;
  inner_ = inner;
  borderWidth_ = borderWidth;
  LayoutAligned(this);
  update();
}

// Each bevel is one pixel wide. With no outer bevel, a lowered inner one and a border of 3 the
// inset is 4, so an 87 by 303 panel leaves 79 by 295 at (4, 4).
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

// An empty tool tip makes Qt show none, so the hint text survives in hint_ while hints are off.
void TPanel::ApplyToolTip() { setToolTip(showHint_ ? hint_ : QString()); }

// The children are placed before OnResize runs, so the handler sees them at their new sizes.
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
  // Raised has light top and left lines and dark bottom and right ones; Lowered swaps them. The
  // second pair is drawn last and so owns the top right and bottom left corner pixels.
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
  // The same steps as in ClientRect: past the outer bevel, then past the border, so the inner
  // bevel lies just outside the client area.
  if (outer_ != TBevel::None) r.adjust(1, 1, -1, -1);
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  bevel(r, inner_);
}

// The pixel under the pointer: on a scaled display Qt reports fractions, and rounding them would
// put a press on the right half of a pixel into the next one.
static QPoint WholePixels(const QPointF& position) {
  // Flooring also holds left of and above the box: -0.5 becomes -1, where a cast would give 0 and
  // count as inside.
  return QPoint(qFloor(position.x()), qFloor(position.y()));
}

// --- TPaintBox -----------------------------------------------------------------------------------

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!OnPaint) return;
  QPainter painter(this);
  painter.setClipRect(event->rect());
  OnPaint(painter, event->rect());
}

// The base class is not called, because QWidget's own handler ignores the press and would let it
// go on to the parent.
void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = WholePixels(event->position());
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = WholePixels(event->position());
  if (OnMouseMove) OnMouseMove(event->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = WholePixels(event->position());
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

// --- TSplitter -----------------------------------------------------------------------------------

namespace {
// The line that shows where a dragged splitter will go: a fine pattern over whatever lies below.
class TSplitterLine : public QWidget {
 public:
  explicit TSplitterLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("SplitterLine"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
  }
};

// The first sibling aligned as Client, or null when there is none or the control has no parent.
QWidget* FillingSibling(const QWidget* control) {
  if (!control->parentWidget()) return nullptr;
  for (QObject* child : control->parentWidget()->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && AlignOf(w) == TAlign::Client) return w;
  }
  return nullptr;
}
}  // namespace

TSplitter::TSplitter(QWidget* parent, QWidget* sidePanel) : QWidget(parent), side_(sidePanel) {
  setCursor(Qt::SplitHCursor);
}

// A drag from 500 to 520 turns a left panel of 89 into 109 and a right panel of 97 into 77.
int TSplitter::NewSideWidth(int globalX) const {
  const int delta = globalX - pressGlobalX_;
  // A left-aligned panel grows when the splitter moves right; a right-aligned one shrinks.
  int width = AlignOf(side_) == TAlign::Right ? pressSideWidth_ - delta : pressSideWidth_ + delta;
  // The upper limit comes first, so a limit at or below MinSize also ends in a collapse. With
  // MinSize 30, a width of 31 stays, while 30 or a negative one becomes 0. A collapsed panel
  // reopens once it is dragged more than 30 pixels.
  width = std::min(width, maxSideWidth_);
  if (width <= MinSize) width = 0;
  return width;
}

void TSplitter::ShowLine(int sideWidth) {
  if (!parentWidget()) return;
  // The line is made on the first drag and then reused. It belongs to the parent, not the
  // splitter, because it has to be drawn outside the splitter's own rectangle, and it has no
  // alignment, so LayoutAligned passes it over.
  if (!line_) line_ = new TSplitterLine(parentWidget());
  // The left edge the splitter would have at that width. For a right panel at 616, 97 wide, with a
  // splitter of 5, this is 616 + 97 - 97 - 5 = 611.
  const int x = AlignOf(side_) == TAlign::Right ? side_->x() + side_->width() - sideWidth - width()
                                                : side_->x() + sideWidth;
  line_->setGeometry(x, y(), width(), height());
  line_->raise();
  line_->show();
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressGlobalX_ = event->globalPosition().toPoint().x();
  pressSideWidth_ = side_->width();
  const QWidget* filling = FillingSibling(this);
  // The panel can grow only by what the filling control can give up. With 89 and 517 the limit is
  // 89 + 517 - 30 = 576; with no filling control there is none.
  maxSideWidth_ = filling ? pressSideWidth_ + filling->width() - MinSize : INT_MAX;
  ShowLine(pressSideWidth_);
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  ShowLine(NewSideWidth(event->globalPosition().toPoint().x()));
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button during the drag does not end it.
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (line_) line_->hide();
  const int width = NewSideWidth(event->globalPosition().toPoint().x());
  // Only the width is set here; LayoutAligned keeps it and then moves the splitter and the filling
  // control to suit.
  side_->resize(width, side_->height());
  if (parentWidget()) LayoutAligned(parentWidget());
}

void TSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
}

// --- TSpinEdit -----------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // The number shows in a read-only edit: nothing typed, pasted, cut or dropped can change it,
  // while stepping still writes the new value.
  lineEdit()->setReadOnly(true);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      QSpinBox::keyPressEvent(event);
      return;
    // Ignored, the page keys go on to the parent widget instead of stepping the number by a page.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      event->ignore();
      return;
    // These keys carry control characters as text, which the test for printable text below would
    // not catch.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      if (OnBeep) OnBeep();
      event->accept();
      return;
    default:
      break;
  }
  // Combinations with Ctrl, Alt or Meta are not typing, so they reach the base class without a
  // beep, as do keys without printable text.
  const bool typed =
      !event->text().isEmpty() && event->text().at(0).isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (typed) {
    if (OnBeep) OnBeep();
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

// Left to the parent, so turning the wheel over the number does not change it.
void TSpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

// --- Glyphs --------------------------------------------------------------------------------------

static void InitGlyphResources() { Q_INIT_RESOURCE(glyphs); }

namespace {
// Pixels darker than this make up the outline of a disabled glyph; lighter ones vanish.
constexpr int kInkLimit = 170;

// The weights add up to 1000, so the result is a brightness from 0 to 255. Pure green gives 149
// and is ink; yellow gives 225 and is not.
bool IsInk(QRgb pixel) {
  return qAlpha(pixel) != 0 &&
         (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000 < kInkLimit;
}
}  // namespace

// A null image leaves the glyph null, and DrawGlyph then draws nothing. The fixed 32-bit format is
// what lets the loop treat each scan line as an array of QRgb.
TGlyph::TGlyph(const QImage& bitmap) {
  if (bitmap.isNull()) return;
  bitmap_ = bitmap.convertToFormat(QImage::Format_ARGB32);
  // Read before the loop, which clears this very pixel. Pixels of exactly this colour become
  // transparent wherever they are, also inside the shape.
  const QRgb background = bitmap_.pixel(0, bitmap_.height() - 1);
  for (int y = 0; y < bitmap_.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap_.scanLine(y));
    for (int x = 0; x < bitmap_.width(); ++x)
      if (line[x] == background) line[x] = qRgba(0, 0, 0, 0);
  }
  normal_ = QPixmap::fromImage(bitmap_);
}

QPixmap TGlyph::Disabled(const QColor& highlight, const QColor& shadow) const {
  QImage out(bitmap_.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  const int w = bitmap_.width(), h = bitmap_.height();
  // The highlight goes down first so that the shadow covers it where they overlap. Ink in the last
  // column or row has no highlight, since that would fall outside the image.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (IsInk(bitmap_.pixel(x, y)) && x + 1 < w && y + 1 < h)
        out.setPixel(x + 1, y + 1, highlight.rgb());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (IsInk(bitmap_.pixel(x, y))) out.setPixel(x, y, shadow.rgb());
  return QPixmap::fromImage(out);
}

TGlyph LoadGlyph(const QString& name) {
  // A static local runs the registration once, on the first call. The macro sits in a function at
  // file scope because Qt does not allow it inside a namespace.
  static const bool initialised = (InitGlyphResources(), true);
  (void)initialised;
  return TGlyph(QImage(QStringLiteral(":/glyphs/%1.bmp").arg(name)));
}

namespace {
void DrawGlyph(QPainter& painter, const QWidget& button, const TGlyph& glyph, QPoint shift) {
  if (glyph.IsNull()) return;
  const QPixmap pixmap = button.isEnabled()
                             ? glyph.Normal()
                             : glyph.Disabled(button.palette().color(QPalette::Light),
                                              button.palette().color(QPalette::Dark));
  // Centred with integer division: a glyph 20 wide in a button 33 wide starts at 6, the odd pixel
  // going to the right.
  const QPoint at((button.width() - glyph.Size().width()) / 2,
                  (button.height() - glyph.Size().height()) / 2);
  painter.drawPixmap(at + shift, pixmap);
}
}  // namespace

// --- TSpeedButton --------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
  // Needed for the down state of a group, though a button outside a group never stays down.
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGlyph(const TGlyph& glyph) {
  glyph_ = glyph;
  update();
}

// Qt calls this during a click, before it emits clicked(), so a handler already sees the new state
// of the whole group.
void TSpeedButton::nextCheckState() {
  if (GroupIndex == 0) {
    setChecked(false);  // outside a group a speed button springs back up
    return;
  }
  // Without AllowAllUp a click on the button that is down leaves it down, so the group keeps its
  // choice.
  if (isChecked()) {
    if (AllowAllUp) setChecked(false);
    return;
  }
  setChecked(true);
  if (!parentWidget()) return;
  // Only direct children of the same parent count; equal GroupIndex values under different parents
  // are separate groups.
  for (TSpeedButton* other :
       parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
    if (other != this && other->GroupIndex == GroupIndex) other->setChecked(false);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // With icon and text removed the style draws just the button's frame, and the glyph is placed by
  // DrawGlyph.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const int shift = isDown() || isChecked() ? 1 : 0;
  DrawGlyph(painter, *this, glyph_, QPoint(shift, shift));
}

// --- TBitBtn -------------------------------------------------------------------------------------

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const TGlyph& glyph) {
  glyph_ = glyph;
  update();
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.icon = QIcon();
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  QPoint shift;
  // The style decides how far a pressed button's content moves, which may be not at all.
  if (isDown())
    shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  DrawGlyph(painter, *this, glyph_, shift);
}

// --- TShortcutPassThrough ------------------------------------------------------------------------

TShortcutPassThrough::TShortcutPassThrough(const QKeySequence& sequence, QObject* parent)
    : QObject(parent), sequence_(sequence) {}

// Covers the descendants that exist now, including the line edit inside a spin box; widgets added
// later need another call. Qt keeps one entry per filter object, so watching a widget twice is
// harmless.
void TShortcutPassThrough::Watch(QWidget* root) {
  root->installEventFilter(this);
  for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool TShortcutPassThrough::eventFilter(QObject*, QEvent* event) {
  // Qt sends this event ahead of the key press to ask whether the focused widget wants the key for
  // itself.
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The modifiers are part of the comparison, so Ctrl+Shift+Z does not match Ctrl+Z.
  if (QKeySequence(key->keyCombination()) != sequence_) return false;
  // Left unaccepted, the key goes on to the window's shortcuts instead of the widget's own use.
  event->ignore();
  return true;
}
