// The undo journal of the frame on screen: every pixel change of the tools is recorded with the
// index it replaced, and one Undo reverts the newest group of changes.
#include <QWidget>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "document/UndoJournal.h"

void TSHPEditor::ClearUndo() {
  UndoList.clear();
  ReleaseSpareUndoRoom(UndoList);
  UndoBatch = false;
  UndoGroup = 0;
  // Cells gathered by a batch that never ended are still owed to the screen.
  FlushDirtyCells();
}

void TSHPEditor::RecordUndo(int x, int y, int32_t colour) {
  if (ActiveCanvas == nullptr || x < 0 || y < 0 || x >= ActiveCanvas->Width() ||
      y >= ActiveCanvas->Height())
    return;
  const uint8_t old = (*ActiveCanvas)[x][y];
  if (old == colour) return;
  AppendUndoEntry(UndoList, UndoGroup, UndoBatch, TUndoEntry{x, y, CurrentFrame, old, 0});
}

void TSHPEditor::BeginUndoBatch() { UndoBatch = true; }

void TSHPEditor::EndUndoBatch() {
  UndoBatch = false;
  // Every fill is an undo step of its own: the change after it starts a new group, even when it is
  // another fill of the same drag.
  ++UndoGroup;
  FlushDirtyCells();
}

void TSHPEditor::Undo() {
  if (UndoList.empty()) return;
  const std::size_t start = NewestGroupStart(UndoList);
  // Newest first, so a pixel changed twice in the group ends with the index it had before it.
  gatherCells_ = true;
  for (std::size_t i = UndoList.size(); i-- > start;) {
    const TUndoEntry& e = UndoList[i];
    if (e.Frame < 0 || static_cast<std::size_t>(e.Frame) >= Frames.size() || !Frames[e.Frame])
      continue;
    T_SHP_Canvas& canvas = *Frames[e.Frame];
    if (e.X < 0 || e.Y < 0 || e.X >= canvas.Width() || e.Y >= canvas.Height()) continue;
    canvas[e.X][e.Y] = static_cast<uint8_t>(e.OldColour);
    NoteDocumentChanged(e.Frame);
    if (e.Frame == CurrentFrame) DrawCell(e.X, e.Y);
  }
  gatherCells_ = false;
  FlushDirtyCells();
  UndoList.resize(start);
  ReleaseSpareUndoRoom(UndoList);
}

void TSHPEditor::Undo1Click() { Undo(); }
