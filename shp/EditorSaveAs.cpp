// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

TSHPEditor::TBounds TSHPEditor::FrameBounds(int) const { return {}; }
void TSHPEditor::SaveSHP(const QString&) {}
void TSHPEditor::SaveAs1Click() {}
