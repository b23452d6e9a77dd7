// Room for a fill's entries: made once before the fill, so the journal is not copied while the
// fill appends, and grown geometrically, so a run of small fills does not copy it every time.
#include <gtest/gtest.h>

#include <vector>

#include "document/UndoJournal.h"

namespace {

TEST(UndoJournalRoom, AFillOfUpToTheReservedCountNeverMovesTheJournal) {
  std::vector<TUndoEntry> journal;
  int32_t group = 0;
  AppendUndoEntry(journal, group, false, {1, 2, 0, 3, 0});
  ReserveUndoRoom(journal, 5000);
  const TUndoEntry* before = journal.data();
  for (int i = 0; i < 5000; ++i) AppendUndoEntry(journal, group, true, {i, 0, 0, 1, 0});
  EXPECT_EQ(journal.data(), before);
  ASSERT_EQ(journal.size(), 5001u);
  EXPECT_EQ(journal.front().X, 1);
  EXPECT_EQ(journal.front().OldColour, 3);
  EXPECT_EQ(journal.back().X, 4999);
}

TEST(UndoJournalRoom, ManySmallFillsCopyTheJournalOnlyAFewTimes) {
  std::vector<TUndoEntry> journal;
  int32_t group = 0;
  int moves = 0;
  for (int fill = 0; fill < 2000; ++fill) {
    const TUndoEntry* before = journal.data();
    ReserveUndoRoom(journal, 50);
    for (int i = 0; i < 50; ++i) AppendUndoEntry(journal, group, true, {i, fill, 0, 1, 0});
    moves += journal.data() != before;
  }
  EXPECT_EQ(journal.size(), 100000u);
  EXPECT_LE(moves, 20) << "the room grows by a fill's worth at a time instead of doubling";
}

}  // namespace
