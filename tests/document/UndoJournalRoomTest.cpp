// Room for the journal's entries: made before anything changes, so an Undo or Redo that has put
// pixels back can always file its entries, and grown geometrically, so a run of single steps
// does not copy the list every time.
#include <gtest/gtest.h>

#include <vector>

#include "document/UndoJournal.h"

namespace {

TEST(UndoJournalRoom, AppendingUpToTheRoomMadeNeverMovesTheJournal) {
  std::vector<TUndoEntry> journal;
  int32_t group = 0;
  AppendUndoEntry(journal, group, false, {1, 2, 0, 3, 0});
  MakeUndoRoom(journal, 5000);
  const TUndoEntry* before = journal.data();
  for (int i = 0; i < 5000; ++i) AppendUndoEntry(journal, group, true, {i, 0, 0, 1, 0});
  EXPECT_EQ(journal.data(), before);
  ASSERT_EQ(journal.size(), 5001u);
  EXPECT_EQ(journal.front().X, 1);
  EXPECT_EQ(journal.front().OldColour, 3);
  EXPECT_EQ(journal.back().X, 4999);
}

TEST(UndoJournalRoom, ManySmallStepsCopyTheJournalOnlyAFewTimes) {
  std::vector<TUndoEntry> journal;
  int32_t group = 0;
  int moves = 0;
  for (int step = 0; step < 2000; ++step) {
    const TUndoEntry* before = journal.data();
    MakeUndoRoom(journal, 50);
    for (int i = 0; i < 50; ++i) AppendUndoEntry(journal, group, true, {i, step, 0, 1, 0});
    moves += journal.data() != before;
  }
  EXPECT_EQ(journal.size(), 100000u);
  EXPECT_LE(moves, 20) << "the room grows by a step's worth at a time instead of doubling";
}

}  // namespace
