// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

TColor TSHPEditor::GreyOf(uint8_t, uint8_t, uint8_t) const { return 0; }
void TSHPEditor::RandomPalette() {}
void TSHPEditor::LoadBundlePalette(const QString&, int32_t) {}
TColor TSHPEditor::BackdropGrey(int, int) const { return 0; }
