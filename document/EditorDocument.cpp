// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

void TSHPEditor::LoadSHP(const QString&) {}
bool TSHPEditor::IsShadowFrame() { return true; }
void TSHPEditor::UpdateShadowMode() {}
