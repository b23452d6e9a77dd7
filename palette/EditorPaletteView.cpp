// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

void TSHPEditor::cnvPalettePaint(QPainter&, const QRect&) {}
void TSHPEditor::cnvPaletteMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TSHPEditor::SetActiveColour(bool, uint8_t) {}
