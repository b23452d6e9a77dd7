#include "document/Transaction.h"

#include <memory>
#include <utility>

#include "document/FloodFill.h"
#include "document/FrameListRecord.h"
#include "document/UndoJournal.h"

TTransaction::TTransaction(TEditHistory& history, TDocumentState document)
    : history_(history),
      document_(document),
      start_(history.UndoList.size()),
      joined_(history.UndoBatch) {
  if (!joined_) history_.BeginBatch();
}

TTransaction::~TTransaction() {
  if (done_) return;
  try {
    history_.TakeBack(start_, document_);
  } catch (...) {
    // Taking back needs no memory for pixels and fills, nor for a frame-list change made by
    // this transaction; what cannot be taken back stays journalled, and Undo can still take it.
  }
  // The changes are gone: the next step takes the number this one had.
  if (!joined_) history_.UndoBatch = false;
}

void TTransaction::SetPixel(int32_t x, int32_t y, TPaletteIndex colour) {
  T_SHP_Canvas* canvas = document_.Current();
  if (canvas == nullptr || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height()) return;
  TPaletteIndex& pixel = (*canvas)[x][y];
  if (pixel == colour) return;
  history_.Append(TUndoEntry{x, y, document_.CurrentFrame, pixel, 0});
  pixel = colour;
}

void TTransaction::Fill(int32_t x, int32_t y, TPaletteIndex colour) {
  T_SHP_Canvas* canvas = document_.Current();
  if (canvas == nullptr || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height()) return;
  const TPaletteIndex target = (*canvas)[x][y];
  if (target == colour) return;
  // The walk writes whole column runs at once, and the fill is journalled as one record of what
  // it changed: a pixel at a time, a large frame cost a journal entry and a call per pixel.
  TFilledRegion region = FillRegion(*canvas, x, y, colour);
  TUndoEntry record;
  try {
    MakeUndoRoom(history_.UndoList, 1);
    record = FillRecord(*canvas, region, target, colour);
  } catch (...) {
    // A fill that could not be undone does not happen.
    PutRegionBack(*canvas, region, target);
    throw;
  }
  record.X = x;
  record.Y = y;
  record.Frame = document_.CurrentFrame;
  history_.Append(std::move(record));
}

void TTransaction::ChangeFrames(const TFrameListChange& change) {
  MakeUndoRoom(history_.UndoList, 1);
  auto record = std::make_unique<TFrameListRecord>(document_);
  TFrameList removed;
  const int32_t current = change(document_, removed);
  document_.CurrentFrame = current;
  record->Finish(document_, std::move(removed));
  if (record->ChangesNothing()) return;
  TUndoEntry entry;
  entry.FrameList = TFrameListSlot(std::move(record));
  history_.Append(std::move(entry));
}

TStepSummary TTransaction::Commit() {
  done_ = true;
  TStepSummary summary = history_.SummaryFrom(start_, document_.CurrentFrame);
  if (joined_) return summary;
  history_.UndoBatch = false;
  // A step without changes takes no number, so numbers count the steps made.
  if (history_.UndoList.size() > start_) {
    ++history_.UndoGroup;
    history_.ForgetRedo();
  }
  return summary;
}
