#include "document/EditHistory.h"

#include <utility>

#include "document/UndoJournal.h"

namespace {

// Applies the newest step of `from` to the document and moves it to `to`. Every entry is applied
// in place first; only once all have been is anything moved, so a failure part-way can apply the
// ones done again, which takes them back.
TStepSummary MoveNewestStep(std::vector<TUndoEntry>& from, std::vector<TUndoEntry>& to,
                            TDocumentState& document) {
  const std::size_t start = NewestGroupStart(from);
  if (start == from.size()) return {};
  MakeUndoRoom(to, from.size() - start);
  std::vector<bool> applied(from.size() - start, false);
  std::size_t i = from.size();
  try {
    while (i-- > start) applied[i - start] = ApplyEntry(from[i], document);
  } catch (...) {
    for (std::size_t k = i + 1; k < from.size(); ++k)
      if (applied[k - start]) ApplyEntry(from[k], document);
    throw;
  }
  TStepSummary summary;
  for (std::size_t k = from.size(); k-- > start;) {
    if (!applied[k - start]) continue;  // an entry without a place in the document is dropped
    Summarise(from[k], document.CurrentFrame, summary);
    to.push_back(std::move(from[k]));
  }
  from.resize(start);
  ReleaseSpareUndoRoom(from);
  return summary;
}

}  // namespace

void TEditHistory::Append(TUndoEntry entry) {
  AppendUndoEntry(UndoList, UndoGroup, UndoBatch, std::move(entry));
}

void TEditHistory::EndBatch() {
  UndoBatch = false;
  ++UndoGroup;
}

TStepSummary TEditHistory::Undo(TDocumentState document) {
  return MoveNewestStep(UndoList, RedoList, document);
}

TStepSummary TEditHistory::Redo(TDocumentState document) {
  return MoveNewestStep(RedoList, UndoList, document);
}

void TEditHistory::ForgetRedo() {
  RedoList.clear();
  ReleaseSpareUndoRoom(RedoList);
}

void TEditHistory::Clear() {
  UndoList.clear();
  ReleaseSpareUndoRoom(UndoList);
  ForgetRedo();
  UndoBatch = false;
  UndoGroup = 0;
}

void TEditHistory::TakeBack(std::size_t start, TDocumentState document) {
  for (std::size_t i = UndoList.size(); i-- > start;) ApplyEntry(UndoList[i], document);
  if (start < UndoList.size()) UndoList.resize(start);
}

TStepSummary TEditHistory::SummaryFrom(std::size_t start, int32_t currentFrame) const {
  TStepSummary summary;
  for (std::size_t i = start; i < UndoList.size(); ++i)
    Summarise(UndoList[i], currentFrame, summary);
  return summary;
}

bool ApplyEntry(TUndoEntry& entry, TDocumentState& document) {
  if (entry.FrameList) {
    entry.FrameList->Exchange(document);
    return true;
  }
  if (!document.IsFrame(entry.Frame)) return false;
  return ExchangeWithCanvas(entry, *document.Frames[entry.Frame]);
}

void Summarise(const TUndoEntry& entry, int32_t currentFrame, TStepSummary& summary) {
  if (entry.FrameList) {
    summary.FrameListChanged = true;
    return;
  }
  const TRect cells =
      entry.Region ? entry.Region->Box : TRect{entry.X, entry.Y, entry.X + 1, entry.Y + 1};
  summary.AddPixels(entry.Frame, cells, currentFrame);
}
