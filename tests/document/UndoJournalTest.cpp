#include <gtest/gtest.h>

#include <vector>

#include "document/UndoJournal.h"

namespace {

std::vector<int32_t> GroupsOf(const std::vector<TUndoEntry>& journal) {
  std::vector<int32_t> groups;
  for (const TUndoEntry& e : journal) groups.push_back(e.Group);
  return groups;
}

TEST(UndoJournal, GroupsAdvanceOutsideABatchAndHoldInside) {
  std::vector<TUndoEntry> journal;
  int32_t group = 0;
  AppendUndoEntry(journal, group, false, {1, 1, 0, 5, 99});  // a stale group is overwritten
  AppendUndoEntry(journal, group, false, {2, 1, 0, 5, 0});
  AppendUndoEntry(journal, group, true, {3, 1, 0, 5, 0});
  AppendUndoEntry(journal, group, true, {4, 1, 0, 5, 0});
  EXPECT_EQ(GroupsOf(journal), (std::vector<int32_t>{0, 1, 2, 2}));
  EXPECT_EQ(group, 2);
  EXPECT_EQ(journal[2].X, 3);
  EXPECT_EQ(journal[2].OldColour, 5);
}

struct TGroupCase {
  std::vector<int32_t> Groups;
  std::size_t Start;
};

class NewestGroupTable : public ::testing::TestWithParam<TGroupCase> {};

TEST_P(NewestGroupTable, FindsTheRunAtTheEnd) {
  std::vector<TUndoEntry> journal;
  for (int32_t g : GetParam().Groups) journal.push_back({0, 0, 0, 0, g});
  EXPECT_EQ(NewestGroupStart(journal), GetParam().Start);
}

INSTANTIATE_TEST_SUITE_P(Runs, NewestGroupTable,
                         ::testing::Values(TGroupCase{{}, 0}, TGroupCase{{0}, 0},
                                           TGroupCase{{0, 1, 2}, 2}, TGroupCase{{0, 1, 1, 1}, 1},
                                           TGroupCase{{3, 3, 3}, 0},
                                           TGroupCase{{0, 1, 1, 2, 2}, 3}));

TEST(UndoJournal, GivesBackTheRoomOfALargeJournalOnceEmptied) {
  std::vector<TUndoEntry> journal(1 << 20);
  journal.clear();
  ReleaseSpareUndoRoom(journal);
  EXPECT_EQ(journal.capacity(), 0u);

  std::vector<TUndoEntry> partly(1 << 20);
  partly.resize(10);
  ReleaseSpareUndoRoom(partly);
  EXPECT_LT(partly.capacity(), std::size_t{1} << 20);
  EXPECT_EQ(partly.size(), 10u);
}

TEST(UndoJournal, KeepsTheRoomOfASmallOrStillFullJournal) {
  std::vector<TUndoEntry> small;
  small.reserve(100);
  ReleaseSpareUndoRoom(small);
  EXPECT_EQ(small.capacity(), 100u);

  std::vector<TUndoEntry> full(1 << 20);
  ReleaseSpareUndoRoom(full);
  EXPECT_EQ(full.size(), std::size_t{1} << 20);
}

}  // namespace
