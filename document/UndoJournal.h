#pragma once
// Bookkeeping of the undo journal: appending entries under group numbers, finding the newest
// group, and giving memory back once a large journal is no longer needed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/UndoEntry.h"

// Appends `entry` under group number `group`. Outside a batch the number then advances, so each
// change is an undo step of its own; inside a batch every entry shares the number the batch began
// with.
void AppendUndoEntry(std::vector<TUndoEntry>& journal, int32_t& group, bool inBatch,
                     TUndoEntry entry);

// Index of the first entry of the newest group: the entries from there to the end form one run
// because group numbers never decrease along the journal. The size of the journal when empty.
std::size_t NewestGroupStart(const std::vector<TUndoEntry>& journal);

// Makes room for `more` entries beyond those the journal holds, so that a fill appending up to that
// many never copies the journal as it grows; the pages of the room it does not use are never
// touched. When that much memory cannot be had the journal is left to grow entry by entry.
void ReserveUndoRoom(std::vector<TUndoEntry>& journal, std::size_t more);

// A fill can journal millions of entries; once the journal has shrunk far below what it holds
// room for, the room is given back instead of being kept for the life of the window.
void ReleaseSpareUndoRoom(std::vector<TUndoEntry>& journal);
