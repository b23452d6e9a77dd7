#pragma once
// Bookkeeping of the undo journal: appending entries under group numbers, making a fill's record,
// moving the newest group between the undo and the redo list while putting its changes back, and
// giving memory back once a large journal is no longer needed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/FloodFill.h"
#include "document/UndoEntry.h"
#include "shp/Canvas.h"

// Makes room for `more` entries beyond those the journal holds, so that appending them cannot fail.
void MakeUndoRoom(std::vector<TUndoEntry>& journal, std::size_t more);

// Appends `entry` under group number `group`. Outside a batch the number then advances, so each
// change is an undo step of its own; inside a batch every entry shares the number the batch began
// with.
void AppendUndoEntry(std::vector<TUndoEntry>& journal, int32_t& group, bool inBatch,
                     TUndoEntry entry);

// Index of the first entry of the newest group: the entries from there to the end form one run
// because group numbers never decrease along the journal. The size of the journal when empty.
std::size_t NewestGroupStart(const std::vector<TUndoEntry>& journal);

// The record of a fill that wrote `fill` over `region` of `canvas`, whose pixels held `target`
// before: its spans, or the box's bytes as they were before the fill when those take less memory.
// The spans move into the record; when memory runs out, `region` is left as it was. Frame, Group
// and the start position are the caller's to set.
TUndoEntry FillRecord(const T_SHP_Canvas& canvas, TFilledRegion& region, uint8_t target,
                      uint8_t fill);

// Exchanges what the entry holds with what the canvas holds at the entry's pixel or region:
// applied once, the change is reverted and the entry holds the change; applied again, the change
// is back. False, and nothing changed, when the entry does not lie inside the canvas.
bool ExchangeWithCanvas(TUndoEntry& entry, T_SHP_Canvas& canvas);

// One Undo (from the undo list to the redo list) or one Redo (back): takes the newest group off
// `from`, its newest entry first, exchanges each entry with the canvas `canvasOf(entry.Frame)`
// gives, reports it to `changed`, and appends it to `to`; the order in which a group is taken is
// the reverse of the order it is put back in, so a pixel changed twice in one group ends right
// both ways. An entry without a canvas to take it is dropped. Returns the number of entries
// applied; when `to` cannot grow, fails before anything changes.
std::size_t MoveNewestGroup(std::vector<TUndoEntry>& from, std::vector<TUndoEntry>& to,
                            const std::function<T_SHP_Canvas*(int32_t frame)>& canvasOf,
                            const std::function<void(const TUndoEntry&)>& changed);

// What the undo and redo lists of the frame `currentFrame` keep true between two events, or the
// first of it that is broken, in words; empty when none is. Every pixel entry that would be
// applied before any frame-list change of its list belongs to the current frame (a frame step
// empties both lists, and only a frame-list change makes another frame current); undo groups
// never decrease along the undo
// list; redo groups never increase along the redo list (the step undone last is at its end), and
// every one of them is newer than every undo group.
std::string BrokenJournalInvariant(const std::vector<TUndoEntry>& undo,
                                   const std::vector<TUndoEntry>& redo, int32_t currentFrame);

// Bytes the journal holds on to: its entries' room and every fill record.
std::size_t JournalBytes(const std::vector<TUndoEntry>& journal);

// A long stroke can journal many entries; once the journal has shrunk far below what it holds
// room for, the room is given back instead of being kept for the life of the window.
void ReleaseSpareUndoRoom(std::vector<TUndoEntry>& journal);
