// The edit history and its transactions, on documents without a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "document/EditHistory.h"
#include "document/Transaction.h"
#include "tests/document/DocumentSnapshot.h"
#include "tests/support/FrameLetters.h"
#include "tests/support/LetterDocument.h"

namespace {

using frame_letters::LettersOf;

std::unique_ptr<T_SHP_Canvas> Letter(char letter, int width = frame_letters::kWidth) {
  auto canvas = std::make_unique<T_SHP_Canvas>(width, frame_letters::kHeight);
  (*canvas)[0][0] = static_cast<uint8_t>(letter);
  return canvas;
}

// Takes frame `frame` out of the list into `removed`, as a change must.
void TakeOut(TFrameList& frames, TFrameList& removed, int frame) {
  removed.push_back(std::move(frames[frame]));
  frames.erase(frames.begin() + frame);
}

struct TFrameChangeCase {
  const char* Name;
  const char* Letters;
  int32_t Current;
  std::function<int32_t(TDocumentState&, TFrameList&)> Change;
  const char* After;
};

class FrameListChange : public ::testing::TestWithParam<TFrameChangeCase> {};

// Undo puts back the very canvases in their places, with the size and the current frame; Redo
// makes the same list of the same canvases again; and so on, back and forth.
TEST_P(FrameListChange, UndoAndRedoExchangeTheSameCanvases) {
  const TFrameChangeCase& c = GetParam();
  TSpriteDocument document = DocumentOf(c.Letters, c.Current);
  TEditHistory history;
  const TDocumentSnapshot before = SnapshotOf(document);
  {
    TTransaction transaction(history, document.State());
    transaction.ChangeFrames(c.Change);
    const TStepSummary step = transaction.Commit();
    EXPECT_TRUE(step.FrameListChanged);
  }
  ASSERT_EQ(LettersOf(document.Frames), c.After);
  const TDocumentSnapshot after = SnapshotOf(document);
  ASSERT_EQ(StepsIn(history.UndoList), 1);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(history.Undo(document.State()).FrameListChanged);
    EXPECT_EQ(SnapshotOf(document), before) << "undo, round " << round;
    EXPECT_TRUE(history.Redo(document.State()).FrameListChanged);
    EXPECT_EQ(SnapshotOf(document), after) << "redo, round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameListChange,
    ::testing::Values(TFrameChangeCase{"InsertTwo", "ABC", 1,
                                       [](TDocumentState& d, TFrameList&) {
                                         d.Frames.insert(d.Frames.begin() + 1, Letter('X'));
                                         d.Frames.insert(d.Frames.begin() + 3, Letter('Y'));
                                         return 1;
                                       },
                                       "AXBYC"},
                      TFrameChangeCase{"RemoveFirstAndLast", "ABCD", 3,
                                       [](TDocumentState& d, TFrameList& removed) {
                                         TakeOut(d.Frames, removed, 3);
                                         TakeOut(d.Frames, removed, 0);
                                         return 1;
                                       },
                                       "BC"},
                      TFrameChangeCase{"Replace", "ABC", 0,
                                       [](TDocumentState& d, TFrameList& removed) {
                                         removed.push_back(std::move(d.Frames[1]));
                                         d.Frames[1] = Letter('Z');
                                         return 1;
                                       },
                                       "AZC"},
                      TFrameChangeCase{"Swap", "ABCD", 0,
                                       [](TDocumentState& d, TFrameList&) {
                                         std::swap(d.Frames[0], d.Frames[2]);
                                         return 2;
                                       },
                                       "CBAD"},
                      TFrameChangeCase{"ReverseAndRemove", "ABCD", 2,
                                       [](TDocumentState& d, TFrameList& removed) {
                                         TakeOut(d.Frames, removed, 1);
                                         std::reverse(d.Frames.begin(), d.Frames.end());
                                         d.Frames.push_back(Letter('X'));
                                         return 0;
                                       },
                                       "DCAX"},
                      // A new frame size: every canvas replaced by one of the new size.
                      TFrameChangeCase{"Resize", "AB", 1,
                                       [](TDocumentState& d, TFrameList& removed) {
                                         for (auto& frame : d.Frames) {
                                           const char letter = static_cast<char>((*frame)[0][0]);
                                           removed.push_back(std::move(frame));
                                           frame = Letter(letter, 2);
                                         }
                                         d.FrameWidth = 2;
                                         return 0;
                                       },
                                       "??"},
                      TFrameChangeCase{"CurrentFrameAlone", "ABC", 0,
                                       [](TDocumentState&, TFrameList&) { return 2; }, "ABC"},
                      TFrameChangeCase{"EmptyTheList", "AB", 1,
                                       [](TDocumentState& d, TFrameList& removed) {
                                         TakeOut(d.Frames, removed, 1);
                                         TakeOut(d.Frames, removed, 0);
                                         return 0;
                                       },
                                       ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// What a transaction can do, all at once: pixels, a fill, and frame-list changes before and after
// them, so that later pixel entries name frames of the changed list.
void MixedChanges(TTransaction& transaction) {
  TDocumentState& d = transaction.Document();
  transaction.SetPixel(1, 0, 9);
  transaction.ChangeFrames([](TDocumentState& document, TFrameList& removed) {
    TakeOut(document.Frames, removed, 0);
    return 1;
  });
  transaction.Fill(2, 0, 7);
  transaction.ChangeFrames([](TDocumentState& document, TFrameList&) {
    document.Frames.insert(document.Frames.begin(), Letter('X'));
    return 0;
  });
  transaction.SetPixel(3, 0, 5);
  ASSERT_EQ(d.CurrentFrame, 0);
}

// However a transaction ends without Commit, its changes are taken back, newest first, and the
// history is as it was: what could be redone still can be.
TEST(Transaction, OneThatDoesNotCommitLeavesTheDocumentAndTheHistoryAsTheyWere) {
  for (const bool fails : {false, true}) {
    TSpriteDocument document = DocumentOf("ABCD", 1);
    TEditHistory history;
    {
      // An earlier step, undone: the redo list must survive the transaction.
      TTransaction earlier(history, document.State());
      earlier.SetPixel(3, 0, 4);
      earlier.Commit();
    }
    history.Undo(document.State());
    const TDocumentSnapshot before = SnapshotOf(document);
    try {
      TTransaction transaction(history, document.State());
      MixedChanges(transaction);
      if (fails) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(SnapshotOf(document), before) << (fails ? "failed" : "abandoned");
    EXPECT_TRUE(history.UndoList.empty());
    EXPECT_EQ(history.RedoList.size(), 1u);
    EXPECT_FALSE(history.UndoBatch);
    history.Redo(document.State());
    EXPECT_EQ((*document.Frames[1])[3][0], 4);
  }
}

TEST(Transaction, CommitsItsChangesAsOneStepThatUndoTakesBackWhole) {
  TSpriteDocument document = DocumentOf("ABCD", 1);
  TEditHistory history;
  const TDocumentSnapshot before = SnapshotOf(document);
  TStepSummary made;
  {
    TTransaction transaction(history, document.State());
    MixedChanges(transaction);
    made = transaction.Commit();
  }
  EXPECT_TRUE(made.FrameListChanged);
  EXPECT_EQ(StepsIn(history.UndoList), 1);
  const TDocumentSnapshot after = SnapshotOf(document);
  EXPECT_EQ(LettersOf(document.Frames), "XBCD");
  EXPECT_EQ((*document.Frames[2])[3][0], 7) << "the fill reached C's last pixel";

  history.Undo(document.State());
  EXPECT_EQ(SnapshotOf(document), before);
  EXPECT_TRUE(history.UndoList.empty());
  history.Redo(document.State());
  EXPECT_EQ(SnapshotOf(document), after);
}

TEST(Transaction, StepRules) {
  TSpriteDocument document = DocumentOf("AB");
  TEditHistory history;
  // A step with nothing in it is no step.
  {
    TTransaction transaction(history, document.State());
    transaction.SetPixel(0, 0, 'A');  // the index it holds already
    transaction.SetPixel(9, 0, 3);    // outside the frame
    EXPECT_TRUE(transaction.Commit().IsEmpty());
  }
  EXPECT_TRUE(history.UndoList.empty());
  // Transactions inside a batch join its step: one Undo takes both back.
  history.BeginBatch();
  for (int x : {1, 2}) {
    TTransaction transaction(history, document.State());
    transaction.SetPixel(x, 0, 8);
    const TStepSummary own = transaction.Commit();
    EXPECT_EQ(own.Box, (TRect{x, 0, x + 1, 1})) << "each reports what it changed itself";
  }
  EXPECT_TRUE(history.UndoBatch) << "the batch goes on";
  history.EndBatch();
  {
    TTransaction transaction(history, document.State());
    transaction.SetPixel(3, 0, 8);
    transaction.Commit();
  }
  EXPECT_EQ(StepsIn(history.UndoList), 2);
  history.Undo(document.State());
  const TStepSummary undone = history.Undo(document.State());
  EXPECT_EQ(undone.Frames, std::vector<int32_t>{0});
  EXPECT_EQ(undone.Box, (TRect{1, 0, 3, 1}));
  EXPECT_EQ(LettersOf(document.Frames), "AB");
  // A new step forgets what could be redone; a step that changed nothing does not.
  {
    TTransaction transaction(history, document.State());
    transaction.Commit();
  }
  EXPECT_EQ(StepsIn(history.RedoList), 2);
  {
    TTransaction transaction(history, document.State());
    transaction.Fill(0, 0, 6);
    const TStepSummary filled = transaction.Commit();
    EXPECT_EQ(filled.Box, (TRect{0, 0, 1, 1}));
  }
  EXPECT_TRUE(history.RedoList.empty());
}

// Entries copied with their records act on a copy of the document as the originals act on it.
TEST(Transaction, ACopiedStepActsOnACopiedDocumentAlike) {
  TSpriteDocument document = DocumentOf("ABCD", 1);
  TEditHistory history;
  {
    TTransaction transaction(history, document.State());
    MixedChanges(transaction);
    transaction.ChangeFrames([](TDocumentState& d, TFrameList&) {
      std::swap(d.Frames[0], d.Frames[1]);
      return 1;
    });
    transaction.Commit();
  }
  TEditHistory copy = history;
  history.Undo(document.State());
  const std::string original = LettersOf(document.Frames);
  history.Redo(document.State());
  // The copy's records name the canvases of the list as it is after the step and hold copies of
  // the others.
  copy.Undo(document.State());
  EXPECT_EQ(LettersOf(document.Frames), original);
}

}  // namespace
