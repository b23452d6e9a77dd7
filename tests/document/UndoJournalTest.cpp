#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/UndoJournal.h"
#include "tests/support/ShpFixture.h"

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

// --- A fill's record
// ------------------------------------------------------------------------------

// A side x side canvas of index 0, with `wall` (1) wherever the test says.
template <typename TWall>
T_SHP_Canvas Walled(int side, TWall wall) {
  T_SHP_Canvas canvas(side, side);
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y) canvas[x][y] = wall(x, y) ? 1 : 0;
  return canvas;
}

struct TRecordCase {
  const char* Name;
  T_SHP_Canvas Canvas;
  bool KeepsTheBox;  // the box's bytes are the smaller record
};
void PrintTo(const TRecordCase& c, std::ostream* os) { *os << c.Name; }

class FillRecordTable : public ::testing::TestWithParam<TRecordCase> {};

// The record is the smaller of the spans and the box's bytes, and exchanging it with the canvas
// undoes the fill, again redoes it, and so on, exactly.
TEST_P(FillRecordTable, UndoesAndRedoesTheFillExactly) {
  const TRecordCase& c = GetParam();
  T_SHP_Canvas canvas = c.Canvas;
  const T_SHP_Canvas before = canvas;
  TFilledRegion region = FillRegion(canvas, 0, 0, 7);
  const T_SHP_Canvas after = canvas;
  const std::size_t spanBytes = region.Spans.size() * sizeof(TColumnSpan);
  const std::size_t boxBytes =
      static_cast<std::size_t>(region.Box.Width()) * static_cast<std::size_t>(region.Box.Height());

  TUndoEntry record = FillRecord(canvas, region, 0, 7);
  ASSERT_TRUE(record.Region);
  EXPECT_EQ(record.OldColour, 0);
  EXPECT_EQ(!record.Region->Bytes.empty(), c.KeepsTheBox);
  EXPECT_EQ(spanBytes > boxBytes, c.KeepsTheBox);
  EXPECT_LE(record.Region->Spans.capacity() * sizeof(TColumnSpan) + record.Region->Bytes.capacity(),
            std::min(spanBytes, boxBytes));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ExchangeWithCanvas(record, canvas));
    EXPECT_EQ(canvas, before) << "undo, round " << round;
    ASSERT_TRUE(ExchangeWithCanvas(record, canvas));
    EXPECT_EQ(canvas, after) << "redo, round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Regions, FillRecordTable,
    ::testing::Values(
        // One run per column.
        TRecordCase{"WholeFrame", Walled(64, [](int, int) { return false; }), false},
        // A ring round walls: two short runs per column, but a box of the whole frame.
        TRecordCase{"Ring", Walled(64, [](int x, int y) { return x % 63 && y % 63; }), false},
        // Rows joined by the first column: a run per pixel, far more than the box's bytes. The
        // box also holds walls, which must come back as they were.
        TRecordCase{"Comb", Walled(32, [](int x, int y) { return x > 0 && y % 2; }), true},
        // A small region: two runs cost more than four bytes.
        TRecordCase{"Small", CanvasOf({"001", "001", "111"}), true}),
    [](const ::testing::TestParamInfo<TRecordCase>& info) { return std::string(info.param.Name); });

// A record that does not fit the canvas it is given (a frame of another size) changes nothing.
TEST(UndoJournal, ARecordOutsideTheCanvasChangesNothing) {
  T_SHP_Canvas large(8, 8);
  TFilledRegion region = FillRegion(large, 0, 0, 7);
  TUndoEntry record = FillRecord(large, region, 0, 7);
  T_SHP_Canvas small(4, 8);
  EXPECT_FALSE(ExchangeWithCanvas(record, small));
  EXPECT_EQ(small, T_SHP_Canvas(4, 8));
  TUndoEntry pixel{9, 0, 0, 3, 0};
  EXPECT_FALSE(ExchangeWithCanvas(pixel, small));
  EXPECT_EQ(small, T_SHP_Canvas(4, 8));
}

// --- Undo and Redo
// -----------------------------------------------------------------------------------

// Undo moves the newest group to the redo list, newest entry first, and Redo moves it back in the
// opposite order, so a pixel changed twice in one group ends right both ways.
TEST(UndoJournal, UndoAndRedoMoveTheNewestGroupBetweenTheLists) {
  T_SHP_Canvas canvas(4, 1);
  std::vector<TUndoEntry> undo;
  std::vector<TUndoEntry> redo;
  int32_t group = 0;
  // Pixel 0: 0 -> 5 on its own; then pixel 1: 0 -> 6 -> 8 and pixel 2: 0 -> 4 in one group.
  AppendUndoEntry(undo, group, false, {0, 0, 0, 0, 0});
  canvas[0][0] = 5;
  AppendUndoEntry(undo, group, true, {1, 0, 0, 0, 0});
  canvas[1][0] = 6;
  AppendUndoEntry(undo, group, true, {1, 0, 0, 6, 0});
  canvas[1][0] = 8;
  AppendUndoEntry(undo, group, true, {2, 0, 0, 0, 0});
  canvas[2][0] = 4;
  const T_SHP_Canvas done = canvas;

  std::vector<std::pair<int32_t, int32_t>> reported;  // (x, group) in the order applied
  const auto canvasOf = [&canvas](int32_t frame) { return frame == 0 ? &canvas : nullptr; };
  const auto changed = [&reported](const TUndoEntry& e) { reported.push_back({e.X, e.Group}); };

  EXPECT_EQ(MoveNewestGroup(undo, redo, canvasOf, changed), 3u);
  EXPECT_EQ(canvas[0][0], 5);
  EXPECT_EQ(canvas[1][0], 0);
  EXPECT_EQ(canvas[2][0], 0);
  EXPECT_EQ(reported, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 1}, {1, 1}}));
  ASSERT_EQ(undo.size(), 1u);
  ASSERT_EQ(redo.size(), 3u);

  EXPECT_EQ(MoveNewestGroup(undo, redo, canvasOf, changed), 1u);
  EXPECT_EQ(canvas, T_SHP_Canvas(4, 1));
  EXPECT_EQ(GroupsOf(redo), (std::vector<int32_t>{1, 1, 1, 0}));

  // Redo: the group undone last comes back first.
  EXPECT_EQ(MoveNewestGroup(redo, undo, canvasOf, changed), 1u);
  EXPECT_EQ(canvas[0][0], 5);
  EXPECT_EQ(canvas[1][0], 0);
  EXPECT_EQ(MoveNewestGroup(redo, undo, canvasOf, changed), 3u);
  EXPECT_EQ(canvas, done);
  EXPECT_TRUE(redo.empty());
  EXPECT_EQ(GroupsOf(undo), (std::vector<int32_t>{0, 1, 1, 1}));
  // Nothing left to move.
  EXPECT_EQ(MoveNewestGroup(redo, undo, canvasOf, changed), 0u);
  EXPECT_EQ(canvas, done);
}

// An entry whose frame has no canvas, or that lies outside it, is dropped: nothing is written
// and it does not reach the other list.
TEST(UndoJournal, EntriesWithoutACanvasToTakeThemAreDropped) {
  T_SHP_Canvas canvas(2, 2);
  std::vector<TUndoEntry> undo{{0, 0, 3, 9, 0}, {5, 5, 0, 9, 0}};
  undo[1].Group = 0;
  std::vector<TUndoEntry> redo;
  int calls = 0;
  EXPECT_EQ(MoveNewestGroup(
                undo, redo, [&canvas](int32_t frame) { return frame == 0 ? &canvas : nullptr; },
                [&calls](const TUndoEntry&) { ++calls; }),
            0u);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(undo.empty());
  EXPECT_TRUE(redo.empty());
  EXPECT_EQ(canvas, T_SHP_Canvas(2, 2));
}

// --- What the lists keep true -------------------------------------------------------------------

struct TInvariantCase {
  const char* Name;
  std::vector<TUndoEntry> Undo;
  std::vector<TUndoEntry> Redo;
  std::string Broken;  // a part of the message; empty when nothing is broken
};
void PrintTo(const TInvariantCase& c, std::ostream* os) { *os << c.Name; }

class JournalInvariantTable : public ::testing::TestWithParam<TInvariantCase> {};

TEST_P(JournalInvariantTable, NamesWhatIsBroken) {
  const TInvariantCase& c = GetParam();
  const std::string broken = BrokenJournalInvariant(c.Undo, c.Redo, 2);
  if (c.Broken.empty()) {
    EXPECT_EQ(broken, "");
  } else {
    EXPECT_NE(broken.find(c.Broken), std::string::npos) << broken;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, JournalInvariantTable,
    ::testing::Values(
        TInvariantCase{"Empty", {}, {}, ""},
        TInvariantCase{"AfterTwoUndos", {{0, 0, 2, 1, 0}}, {{0, 0, 2, 1, 5}, {0, 0, 2, 1, 3}}, ""},
        TInvariantCase{"AnotherFrame", {{0, 0, 1, 1, 0}}, {}, "belongs to frame 1"},
        TInvariantCase{"AnotherFrameToRedo", {}, {{0, 0, 3, 1, 0}}, "redo entry 0"},
        TInvariantCase{
            "UndoGroupsGoingBack", {{0, 0, 2, 1, 4}, {0, 0, 2, 1, 3}}, {}, "undo entry 1"},
        TInvariantCase{"RedoGroupsGoingUp", {}, {{0, 0, 2, 1, 3}, {0, 0, 2, 1, 4}}, "redo entry 1"},
        TInvariantCase{"RedoOlderThanUndo", {{0, 0, 2, 1, 4}}, {{0, 0, 2, 1, 4}}, "not newer"}),
    [](const ::testing::TestParamInfo<TInvariantCase>& info) {
      return std::string(info.param.Name);
    });

}  // namespace
