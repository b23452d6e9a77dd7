// GAP: placeholder until this facet is built; every body here is replaced.
#include <QPainter>
#include "app/EditorFormUnit.h"

void TSHPEditor::RecordUndo(int, int, int32_t) {}
void TSHPEditor::BeginUndoBatch() {}
void TSHPEditor::EndUndoBatch() {}
void TSHPEditor::Undo() {}
void TSHPEditor::ClearUndo() {
  UndoList.clear();
  UndoBatch = false;
  UndoGroup = 0;
}
void TSHPEditor::Undo1Click() {}
