#pragma once
// The edit history of one document: every change, of pixels or of the frame list, is journalled in
// steps, and Undo and Redo move whole steps between two lists, newest first. Changes are made
// through a transaction (document/Transaction.h), which commits them as one step or takes them
// all back. The lists keep the journal's bookkeeping (document/UndoJournal.h): each entry carries
// its step's group number, and one step is the run of entries with the newest number.
#include <cstdint>
#include <vector>

#include "document/DocumentState.h"
#include "document/StepSummary.h"
#include "document/UndoEntry.h"

class TEditHistory {
 public:
  std::vector<TUndoEntry> UndoList;
  // Steps taken back by Undo, the one undone last at the end.
  std::vector<TUndoEntry> RedoList;
  // The group number the next change gets.
  int32_t UndoGroup = 0;
  // While set, every change joins the step being made; otherwise each change is a step.
  bool UndoBatch = false;

  // Journals one change; outside a batch it is a step of its own. Room is made before the entry
  // is taken, so a failure journals nothing.
  void Append(TUndoEntry entry);
  // Starts and ends a step of several changes. Ending a batch numbers the next change anew even
  // when the batch journalled nothing.
  void BeginBatch() { UndoBatch = true; }
  void EndBatch();

  // One Undo or one Redo on `document`: the newest step of one list is applied (which reverts it,
  // or makes it again) and moved to the other list. The summary is empty when there was nothing
  // to move. When memory runs out part-way, what was applied is taken back and the failure goes
  // on: the document and both lists are as they were.
  TStepSummary Undo(TDocumentState document);
  TStepSummary Redo(TDocumentState document);

  // A new step makes the steps undone before it impossible to take again.
  void ForgetRedo();
  // Empties both lists and ends any batch.
  void Clear();

  // Entries from `start` to the end of the undo list are applied newest first and dropped: the
  // document is as it was before they were journalled. For a transaction that does not commit.
  void TakeBack(std::size_t start, TDocumentState document);

  // What entries from `start` to the end of the undo list touched, for a step just made.
  TStepSummary SummaryFrom(std::size_t start, int32_t currentFrame) const;
};

// Applies one entry to the document: its pixels or its frame-list change are exchanged with what
// the document holds. False, and nothing changed, when the entry does not fit the document.
bool ApplyEntry(TUndoEntry& entry, TDocumentState& document);

// Adds what `entry` touched to `summary`.
void Summarise(const TUndoEntry& entry, int32_t currentFrame, TStepSummary& summary);
