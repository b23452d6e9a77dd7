// The palette grid and the two active colours.
#include <QLabel>
#include <QPainter>

#include "app/Controls.h"
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "palette/PaletteGrid.h"

namespace {
QColor ScreenColour(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

void TSHPEditor::cnvPalettePaint(QPainter& painter, const QRect& clip) {
  const QColor outline(255, 255, 0);
  const int w = cnvPalette->width(), h = cnvPalette->height();
  const TColourTables shown = ShownTables();
  // Every cell is drawn in index order so a later cell covers a one-pixel overlap with an earlier
  // one, its outline included.
  for (int i = 0; i < kPaletteSize; ++i) {
    const TRect cell = GridCell(i, w, h);
    const QRect r = ToQRect(cell);
    if (!r.intersects(clip)) continue;
    painter.fillRect(r, ScreenColour(shown.Colours[i]));
    if (!IsSpecialIndex(i)) continue;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
    painter.fillRect(QRect(r.left(), cell.Bottom - 1, r.width(), 1), outline);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
    painter.fillRect(QRect(cell.Right - 1, r.top(), 1, r.height()), outline);
  }
}

void TSHPEditor::cnvPaletteMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  const int index = GridIndexAt(x, y, cnvPalette->width(), cnvPalette->height());
  if (index < 0) return;  // a grid without area shows no colour to pick
  SetActiveColour(button == Qt::LeftButton, static_cast<TPaletteIndex>(index));
}

void TSHPEditor::SetActiveColour(bool left, TPaletteIndex index) {
  const QString name = QString::fromStdString(SpecialIndexName(index));
  TPaletteIndex& binding = left ? LeftColour : RightColour;
  TPanel* swatch = left ? pnlColourLeft : pnlColourRight;
  QLabel* label = left ? lblColourLeft : lblColourRight;

  binding = index;
  swatch->SetColour(ShownTables().Colours[index]);
  const QString number = QStringLiteral("#%1").arg(int{binding});
  if (name.isEmpty()) {
    label->setText(number);
    swatch->SetShowHint(false);
  } else {
    label->setText(name);
    swatch->SetHint(number);
    swatch->SetShowHint(true);
  }
}

void TSHPEditor::ShowActiveColours() {
  // A swatch not yet bound keeps its plain look.
  const TColourTables shown = ShownTables();
  if (pnlColourLeft->HasColour()) pnlColourLeft->SetColour(shown.Colours[LeftColour]);
  if (pnlColourRight->HasColour()) pnlColourRight->SetColour(shown.Colours[RightColour]);
}
