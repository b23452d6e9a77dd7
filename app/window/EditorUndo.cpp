// The undo journal of the frame on screen: every pixel change of the brush is recorded with the
// index it replaced, every fill as one record of the region it changed; one Undo reverts the
// newest group of changes and one Redo takes the group undone last again.
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "document/UndoJournal.h"

void TSHPEditor::ClearUndo() {
  UndoList.clear();
  ReleaseSpareUndoRoom(UndoList);
  ForgetRedo();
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
  ForgetRedo();
}

void TSHPEditor::RecordFill(TFilledRegion region, uint8_t target, uint8_t fill, int x, int y) {
  TUndoEntry record;
  try {
    MakeUndoRoom(UndoList, 1);
    record = FillRecord(*ActiveCanvas, region, target, fill);
  } catch (...) {
    // A fill that could not be undone does not happen.
    PutRegionBack(*ActiveCanvas, region, target);
    throw;
  }
  record.X = x;
  record.Y = y;
  record.Frame = CurrentFrame;
  AppendUndoEntry(UndoList, UndoGroup, UndoBatch, std::move(record));
  ForgetRedo();
}

void TSHPEditor::ForgetRedo() {
  RedoList.clear();
  ReleaseSpareUndoRoom(RedoList);
}

void TSHPEditor::BeginUndoBatch() { UndoBatch = true; }

void TSHPEditor::EndUndoBatch() {
  UndoBatch = false;
  // Every fill is an undo step of its own: the change after it starts a new group, even when it is
  // another fill of the same drag.
  ++UndoGroup;
  FlushDirtyCells();
}

bool TSHPEditor::MoveNewestStep(std::vector<TUndoEntry>& from, std::vector<TUndoEntry>& to) {
  if (from.empty()) return false;
  const auto canvasOf = [this](int32_t frame) -> T_SHP_Canvas* {
    if (frame < 0 || static_cast<std::size_t>(frame) >= Frames.size()) return nullptr;
    return Frames[frame].get();
  };
  const auto changed = [this](const TUndoEntry& e) {
    NoteDocumentChanged(e.Frame);
    if (e.Frame != CurrentFrame) return;
    if (e.Region) {
      DrawCells(ToQRect(e.Region->Box));
    } else {
      DrawCell(e.X, e.Y);
    }
  };
  // The cells of the whole step are shown in one repaint.
  gatherCells_ = true;
  std::size_t applied = 0;
  try {
    applied = MoveNewestGroup(from, to, canvasOf, changed);
  } catch (...) {
    gatherCells_ = false;
    throw;
  }
  gatherCells_ = false;
  FlushDirtyCells();
  return applied > 0;
}

void TSHPEditor::Undo() { MoveNewestStep(UndoList, RedoList); }

void TSHPEditor::Redo() {
  if (MoveNewestStep(RedoList, UndoList)) Modified = true;
}

void TSHPEditor::Undo1Click() { Undo(); }

void TSHPEditor::Redo1Click() { Redo(); }
