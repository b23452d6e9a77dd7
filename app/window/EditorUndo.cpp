// The undo journal of the document: the designed journal's operations as forwards to the edit
// history (document/EditHistory.h), which holds every step, of pixels and of the frame list. One
// Undo reverts the newest step and one Redo takes the step undone last again; ShowStep shows them.
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "document/UndoJournal.h"

void TSHPEditor::ClearUndo() {
  History.Clear();
  // Cells gathered by a batch that never ended are still owed to the screen.
  FlushDirtyCells();
}

void TSHPEditor::RecordUndo(int x, int y, TPaletteIndex colour) {
  if (ActiveCanvas == nullptr || x < 0 || y < 0 || x >= ActiveCanvas->Width() ||
      y >= ActiveCanvas->Height())
    return;
  const TPaletteIndex old = (*ActiveCanvas)[x][y];
  if (old == colour) return;
  History.Append(TUndoEntry{x, y, CurrentFrame, old, 0});
  ForgetRedo();
}

void TSHPEditor::ForgetRedo() { History.ForgetRedo(); }

void TSHPEditor::BeginUndoBatch() { History.BeginBatch(); }

void TSHPEditor::EndUndoBatch() {
  // Every fill is an undo step of its own: the change after it starts a new group, even when it is
  // another fill of the same drag.
  History.EndBatch();
  FlushDirtyCells();
}

void TSHPEditor::ShowMovedStep(const TStepSummary& step) {
  // The cells of the whole step are shown in one repaint.
  gatherCells_ = true;
  ShowStep(step);
  gatherCells_ = false;
  FlushDirtyCells();
}

void TSHPEditor::Undo() { ShowMovedStep(History.Undo(DocumentState())); }

void TSHPEditor::Redo() { ShowMovedStep(History.Redo(DocumentState())); }

void TSHPEditor::Undo1Click() { Undo(); }

void TSHPEditor::Redo1Click() { Redo(); }
