// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

void TSHPEditor::RefreshView() {}
void TSHPEditor::imgEditPaint(QPainter&, const QRect&) {}
void TSHPEditor::btnZoomInClick() {}
void TSHPEditor::btnZoomOutClick() {}
void TSHPEditor::btnPrevFrameClick() {}
void TSHPEditor::btnNextFrameClick() {}
