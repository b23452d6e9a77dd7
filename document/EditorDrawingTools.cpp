// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

// The mouse, tool-button, brush and pixel methods here take their arguments and return at once, so
// calling them leaves the canvas and the editor's settings as they are; DisplayColour answers 0
// for every cell and layer of arguments.
void TSHPEditor::PutPixel(int, int, uint8_t) {}
void TSHPEditor::PaintBrush(int, int, uint8_t) {}
void TSHPEditor::FloodFill(int, int, int32_t) {}
void TSHPEditor::ApplyTool(int, int) {}
void TSHPEditor::imgEditMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TSHPEditor::imgEditMouseMove(Qt::KeyboardModifiers, int, int) {}
void TSHPEditor::imgEditMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TSHPEditor::btnPaintClick() {}
void TSHPEditor::btnColourPickerClick() {}
void TSHPEditor::btnFillClick() {}
void TSHPEditor::spnBrushSizeChange() {}
TColor TSHPEditor::DisplayColour(int, int, int) const { return 0; }
void TSHPEditor::DrawCell(int, int) {}
